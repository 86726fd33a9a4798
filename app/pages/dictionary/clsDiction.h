#pragma once

#include <QByteArray>
#include <QString>

namespace platform::browser {
class InetControl;
}

// Fetches a word's page from the online dictionary, cuts its definition blocks out and
// stores them, without scripts, as the word's definition document. Lives for one lookup or
// one link click.
class clsDiction {
public:
    // OpenDefinition's answer when the page held no definition block.
    static inline const QString NoResults = QStringLiteral("0RESULTS");

    // Fetches through inet from http://<dictionaryHost>/search.
    clsDiction(platform::browser::InetControl& inet, QString dictionaryHost);

    // The stored document's full path, NoResults, or "" when nothing was stored (failures
    // have been reported). The word comes trimmed by the caller. Blocks until done; the
    // window keeps handling events meanwhile.
    QString OpenDefinition(const QString& sWord);

    // The search page's address, the word percent-encoded as UTF-8.
    static QString SearchAddress(const QString& host, const QString& word);
    // The page's definition blocks in page order, each starting with the start marker;
    // found tells whether there was any. Raises 5 when an end marker is missing or comes
    // before its start marker.
    static QString ExtractBlocks(QString page, bool& found);
    // The whole document before script stripping.
    static QString DocumentText(const QString& blocks);
    // Text in Windows-1252; a character it lacks becomes an HTML character reference.
    static QByteArray ToWindows1252(const QString& text);

private:
    void CheckDefinitionPath();

    platform::browser::InetControl& inet_;
    QString host_;
};
