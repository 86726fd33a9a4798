// The Dictionary page's handlers on the main window.
#include "pages/dictionary/DictionaryPage.h"
#include "forms/Form1.h"

void Form1::Corvel3_Click(int Index) {
    // Forwards to the Dictionary page found through DictionaryPage::Of.
    DictionaryPage::Of(*this).Corvel3_Click(Index);
}

void Form1::Text3_KeyPress(int KeyAscii) {
    // Code 13, the carriage return from Enter, runs button 0's click.
    if (KeyAscii == 13)
        Corvel3_Click(0);
}

void Form1::CancelTransfer() {
    // Only a direct child page is used; with none, the request does nothing.
    if (auto* page = findChild<DictionaryPage*>(QString(), Qt::FindDirectChildrenOnly))
        page->CancelTransfer();
}
