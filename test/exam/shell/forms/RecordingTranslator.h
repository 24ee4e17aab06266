#pragma once

// A translator that answers every lookup of one context with a marked text
// and records what was asked, so that tests see which context a text uses.
#include <QStringList>
#include <QTranslator>

class RecordingTranslator : public QTranslator {
public:
    explicit RecordingTranslator(QString context) : context(std::move(context)) {}

    bool isEmpty() const override { return false; }

    QString translate(const char* ctx, const char* source, const char* = nullptr, int = -1) const override {
        if (context != QLatin1String(ctx)) return QString();
        asked << QString::fromUtf8(source);
        return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
    }

    QString context;
    mutable QStringList asked;
};
