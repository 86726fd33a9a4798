/*
 * Thin pass-throughs to the system clipboard as plain text; a QGuiApplication must exist before
 * any call.
 */
#include "platform/desktop/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform::desktop {

void Clipboard::Clear() {
    QGuiApplication::clipboard()->clear();
}

void Clipboard::SetText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

QString Clipboard::GetText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace platform::desktop
