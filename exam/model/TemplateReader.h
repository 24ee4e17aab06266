#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
class StructureElement;

// Reads an exam template file into its element tree in one streaming pass
// over its bytes, building the tree and counting the nesting as the tokens
// come. The outcome, the tree and the message are those of parsing the
// decoded text into a DOM document and handing it to StructureParser, only
// without the DOM. These are the only ways from a template's bytes to a
// tree.
class TemplateReader {
public:
    enum class Outcome {
        Loaded,       // the tree is there (its root may still be of any class)
        NotOpened,    // the file could not be opened for reading
        NotReadable,  // the bytes are no well-formed XML
        NoRoot,       // well-formed, but no usable root: the first node is no
                      // registered element
        TooDeep,      // an element nests deeper than StructureParser::MaxDepth
                      // (before a later error of the text decides)
        TooLarge,     // more than MaxBytes: refused before it is read
    };

    // Far beyond any real exam (the full sample is a few KiB); a larger file
    // would only grow the program until the system ends it.
    static constexpr qint64 MaxBytes = 8 * 1024 * 1024;

    struct Result {
        Outcome outcome = Outcome::NoRoot;
        std::unique_ptr<StructureElement> root;
        QString error;  // the XML reader's message when not readable
    };

    TemplateReader() = delete;

    // The whole way from bytes to tree.
    static Result read(const QByteArray& bytes);
    // Reads the file read-only and then as read(bytes); a file of more than
    // MaxBytes is refused before its contents are read.
    static Result readFile(const QString& path);
    // The device's bytes, at most MaxBytes + 1 of them: one more than the
    // bound tells a template above it, whatever size the device claims (a
    // file may grow while it is read). The buffer follows the claimed size,
    // not the bound, so a small template does not cost the bound's 8 MB.
    static QByteArray readBounded(QIODevice& device);
};
