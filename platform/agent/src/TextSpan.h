#pragma once

#include <QString>
#include <QStringView>
#include <utility>

namespace platform::agent {

// A stretch of a string, held with the string: the balloon shows a long text spoken
// without its leading tags, and copying megabytes for that would delay the speech.
struct TextSpan {
    QString owner;
    qsizetype from = 0;
    qsizetype size = 0;

    TextSpan() = default;
    TextSpan(QString text)
        : owner(std::move(text)), size(owner.size()) {} // NOLINT: a whole string is a span
    TextSpan(QString text, qsizetype start, qsizetype length)
        : owner(std::move(text)), from(start), size(length) {}

    QStringView View() const { return QStringView(owner).sliced(from, size); }
};

} // namespace platform::agent
