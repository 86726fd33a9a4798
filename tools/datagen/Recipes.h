#pragma once

#include <QPainter>

// One drawing per thing the program shows a picture for. Several buttons and menu items stand
// for the same action (copy, read aloud, stop reading...) and share one recipe, so an action
// looks the same wherever it appears. Each draws on the 32 x 32 grid of pict.
namespace recipe {

// Pages of the main window (navigation pane and View menu).
void translator(QPainter& p);
void dictionary(QPainter& p);
void reader(QPainter& p);
void editor(QPainter& p);
void save(QPainter& p);
void options(QPainter& p);
void help(QPainter& p);

// Actions shared by several pages.
void translate(QPainter& p);
void stop(QPainter& p);
void clear(QPainter& p);
void read(QPainter& p);
void startReading(QPainter& p);
void stopReading(QPainter& p);
void copy(QPainter& p);
void cut(QPainter& p);
void paste(QPainter& p);
void remove(QPainter& p);
void addToEditor(QPainter& p);
void copyToEditor(QPainter& p);
void specialCharacters(QPainter& p);
void font(QPainter& p);
void findMeaning(QPainter& p);
void back(QPainter& p);
void forward(QPainter& p);
void history(QPainter& p);
void openDocument(QPainter& p);
void undo(QPainter& p);
void redo(QPainter& p);
void find(QPainter& p);
void replace(QPainter& p);
void selectAll(QPainter& p);
void selectNone(QPainter& p);
void timeDate(QPainter& p);

// Editor toolbar.
void printPreview(QPainter& p);
void print(QPainter& p);
void wordWrap(QPainter& p);
void outdent(QPainter& p);
void indent(QPainter& p);
void bold(QPainter& p);
void italic(QPainter& p);
void underline(QPainter& p);
void strikeThrough(QPainter& p);
void alignLeft(QPainter& p);
void alignCentre(QPainter& p);
void alignRight(QPainter& p);
void setBullets(QPainter& p);
void fontColour(QPainter& p);

// Status lights, scroll arrows and other small pictures.
void redLight(QPainter& p);
void greenLight(QPainter& p);
void greyLight(QPainter& p);
void agent(QPainter& p);
void resetDefaults(QPainter& p);
void scrollUp(QPainter& p);
void scrollDown(QPainter& p);
void handCursor(QPainter& p);

// Menu pictures.
void exitProgram(QPainter& p);
void accessibility(QPainter& p);
void firewall(QPainter& p);
void checkUpdates(QPainter& p);
void contact(QPainter& p);
void resources(QPainter& p);
void tellFriend(QPainter& p);
void about(QPainter& p);
void reportProblem(QPainter& p);
void feedback(QPainter& p);
void support(QPainter& p);
void makerHome(QPainter& p);
void moreCharacters(QPainter& p);
void moreVoices(QPainter& p);
void productList(QPainter& p);
void productHome(QPainter& p);
// Menu separators carry an index but show nothing.
void nothing(QPainter& p);

} // namespace recipe
