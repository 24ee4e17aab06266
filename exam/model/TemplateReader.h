#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QDomDocument;
class StructureElement;

// Reads an exam template file into its element tree: decodes the bytes,
// parses them into a DOM document and builds the tree from it.
class TemplateReader
{
public:
    enum class Outcome {
        Loaded,      // the tree is there (its root may still be of any class)
        NotOpened,   // the file could not be opened for reading
        NotReadable, // the bytes are no well-formed XML
        NoRoot,      // well-formed, but no usable root: the first node is no
                     // registered element, or the template nests too deep
    };

    struct Result
    {
        Outcome outcome = Outcome::NoRoot;
        std::unique_ptr<StructureElement> root;
        QString error; // the XML reader's message when not readable
    };

    // Templates are UTF-8; bytes that are not valid UTF-8 come from the older
    // program and are read as Latin-1.
    static QString decode(const QByteArray &bytes);

    // False when the text starts (after blanks) with an XML declaration, a
    // processing instruction or a comment: the root must be the first node,
    // whatever the DOM reader keeps of such a prolog.
    static bool startsWithElement(const QString &text);

    // True when an element of the text nests deeper than the limit. Checked
    // before the DOM is built, since the DOM itself does not cope with
    // unbounded nesting.
    static bool nestsDeeperThan(const QString &text, int limit);

    // Sets the document's content from the decoded bytes; false with the
    // reader's message when they are no well-formed XML.
    static bool setContent(QDomDocument &document, const QByteArray &bytes, QString *error = nullptr);

    // The whole way from bytes to tree.
    static Result read(const QByteArray &bytes);
    // Reads the file read-only and then as read(bytes).
    static Result readFile(const QString &path);
};
