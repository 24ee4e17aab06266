#pragma once

#include <QByteArray>
#include <QString>

// The checks the template reader makes on a template's text where its one
// pass over the tokens cannot tell on its own. They build nothing themselves.
namespace TemplateText {

// Templates are UTF-8; bytes that are not valid UTF-8 come from the older
// program and are read as Latin-1.
QString decode(const QByteArray& bytes);

// False when the text starts (after blanks) with an XML declaration, a
// processing instruction or a comment: the root must be the first node,
// whatever the DOM reader keeps of such a prolog.
bool startsWithElement(const QString& text);

// True when an element of the text nests deeper than the limit. A streaming
// scan, since building a DOM of unbounded nesting takes time that grows with
// the square of the depth.
bool nestsDeeperThan(const QString& text, int limit);

}  // namespace TemplateText
