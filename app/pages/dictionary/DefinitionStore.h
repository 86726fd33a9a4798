#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The definitions folder and what lies in it: one definition document per looked-up word,
// named after the word's file stem with ".htm". Only what is inside the folder is ever read
// or written: names are matched literally against the folder's own entries (never as
// paths or patterns), and entries that are not plain files (links, pipes, folders) are
// passed over.
namespace DefinitionStore {

inline constexpr char Marker[] = "<!ISDEFINITION=TRUE>";

// The definitions folder with a trailing "/": the data tree's folder beside the program,
// or the per-user one when that cannot be written.
QString Folder();
// Tests point the store at a folder of their own; an empty path restores the rule.
void SetFolder(const QString& folder);

// The word without "\", "/" and ".".
QString FileStem(const QString& word);

// The full path of the folder's plain file whose name is exactly name, compared without
// regard to case; empty when there is none.
QString FindEntry(const QString& name);
// FindEntry(word + ".htm").
QString StoredDocument(const QString& word);

// How many lines of a plain file of the folder hold the marker (a line ends at CR LF or a
// lone CR); 0 for anything else.
int MarkerLines(const QString& path);
// The folder's "*.htm" plain files in listing order.
QStringList DocumentFiles();

// Writes bytes to a file that did not exist before (whatever held the name is removed
// first, a link included, so the write can never land elsewhere). False on failure.
bool WriteNewFile(const QString& path, const QByteArray& bytes);
// Writes bytes beside path and moves them into place in one step: a failure leaves an
// earlier file of that name as it was.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

} // namespace DefinitionStore
