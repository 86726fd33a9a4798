/*
 * Loads pictures from the program folder for the navigation, page and toolbar buttons, the menu
 * items and the three status lights, and sets the captions and looks of those buttons. LoadPicture
 * raises an error on a missing or unreadable file. LoadAllPics does not catch it, so the first
 * failure stops all later assignments. Magenta marks transparent pixels on both buttons and menu
 * pictures.
 */
#include "shell/clsLoadImg.h"

#include "core/Err.h"
#include "core/ProgramFolder.h"
#include "shell/Form1.h"
#include "widgets/Twips.h"

#include <QAction>
#include <QBitmap>
#include <QFileInfo>
#include <QImageReader>
#include <corvel/Corvel.h>

namespace {

constexpr quint32 kMagenta = 0xFF00FF;

// The file name comes from the button index: button 3 with folder "data/icons/trans/" loads
// "data/icons/trans/3.ico".
void SetPictures(const QVector<corvel::Corvel*>& buttons, const QString& folder) {
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->SetMaskColor(kMagenta);
        buttons[i]->SetPictureNormal(
            clsLoadImg::LoadPicture(folder + QString::number(i) + QStringLiteral(".ico")));
    }
}

// Stops at the shorter of the two lists, so buttons beyond the captions keep the caption they had.
void SetCaptions(const QVector<corvel::Corvel*>& buttons, const QStringList& captions) {
    for (int i = 0; i < buttons.size() && i < captions.size(); ++i)
        buttons[i]->SetCaption(captions[i]);
}

// Gives an icon-only square button of 365 × 365 twips.
void SquareToolButton(corvel::Corvel* b) {
    b->SetCaption(QString());
    Twips::SetWidth(b, 365);
    Twips::SetHeight(b, 365);
    b->SetMaskColor(kMagenta);
    b->SetButtonType(corvel::Corvel::OfficeXP);
}

} // namespace

QPixmap clsLoadImg::LoadPicture(const QString& relativePath) {
    const QString path = ProgramFolder::Resolve(relativePath);
    // Error 53 is raised before any read is tried. An existing file that does not decode gives
    // error 481 instead.
    if (!QFileInfo(path).isFile())
        Err::Raise(53, QStringLiteral("File not found: ") + relativePath,
                   QStringLiteral("clsLoadImg"));
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        Err::Raise(481, QStringLiteral("Invalid picture: ") + relativePath,
                   QStringLiteral("clsLoadImg"));
    return QPixmap::fromImage(image);
}

void clsLoadImg::LoadAllPics(Form1& f) {
    SetPictures(f.Translator->Corvel1, QStringLiteral("data/icons/trans/"));
    SetCaptions(f.Translator->Corvel1,
                {QStringLiteral("Trans&late"), QStringLiteral("&Stop"), QStringLiteral("Cl&ear"),
                 QStringLiteral("&Read"), QStringLiteral("St&op"), QStringLiteral("&Copy"),
                 QStringLiteral("A&dd to Editor"), QStringLiteral("Copy to &Editor"),
                 QStringLiteral("&KeyBoard"), QStringLiteral("Fo&nt")});

    // Each Editor toolbar button takes its tooltip and its picture "data/icons/toolbar/<i>.ico"
    // from its own index.
    for (int i = 0; i < f.Editor->Corvel2.size(); ++i) {
        corvel::Corvel* b = f.Editor->Corvel2[i];
        SquareToolButton(b);
        b->SetToolTipText(EditorPage::ToolbarTip(i));
        b->SetPictureNormal(LoadPicture(QStringLiteral("data/icons/toolbar/%1.ico").arg(i)));
    }

    // Navigation buttons show the picture above the caption and stay pressed like check boxes.
    // clsPages::ShowPage relies on that when it sets their values.
    for (int i = 0; i < f.Corvel7.size(); ++i) {
        corvel::Corvel* b = f.Corvel7[i];
        b->SetPicturePosition(corvel::Corvel::cbTop);
        b->SetCheckBoxBehaviour(true);
        b->SetMaskColor(kMagenta);
        b->SetPictureNormal(LoadPicture(QStringLiteral("data/icons/nav/%1.ico").arg(i)));
    }
    SetCaptions(f.Corvel7,
                {QStringLiteral("Translator"), QStringLiteral("Dictionary"),
                 QStringLiteral("Reader"), QStringLiteral("Editor"), QStringLiteral("Save"),
                 QStringLiteral("Options"), QStringLiteral("Help")});

    // The scroll arrows show only a picture.
    for (corvel::Corvel* b : f.Corvel8)
        b->SetCaption(QString());
    SetPictures(f.Corvel8, QStringLiteral("data/icons/misc/"));

    SetPictures(f.Dictionary->Corvel3, QStringLiteral("data/icons/dic/"));
    SetCaptions(f.Dictionary->Corvel3,
                {QStringLiteral("Find &Meaning"), QStringLiteral("&Back"), QStringLiteral("&Stop"),
                 QStringLiteral("For&ward"), QStringLiteral("&Read"), QStringLiteral("St&op"),
                 QStringLiteral("&Copy"), QStringLiteral("A&dd to Editor"),
                 QStringLiteral("Copy to &Editor"), QStringLiteral("H&istory")});

    f.Save->Corvel4->SetCaption(QStringLiteral("&Save Now!"));
    f.Save->Corvel4->SetMaskColor(kMagenta);
    f.Save->Corvel4->SetButtonType(corvel::Corvel::OfficeXP);
    // Reuses the picture of Editor toolbar button 0, so this line needs the Editor loop above to
    // have run first.
    f.Save->Corvel4->SetPictureNormal(f.Editor->Corvel2.at(0)->PictureNormal());

    f.Options->Corvel5.at(0)->SetCaption(QStringLiteral("Reset to &Default"));
    f.Options->Corvel5.at(0)->SetMaskColor(kMagenta);
    f.Options->Corvel5.at(0)->SetButtonType(corvel::Corvel::OfficeXP);
    f.Options->Corvel5.at(0)->SetPictureNormal(LoadPicture(QStringLiteral("data/icons/misc/default.ico")));
    f.Options->Corvel5.at(1)->SetCaption(QStringLiteral("&Apply"));
    f.Options->Corvel5.at(1)->SetMaskColor(kMagenta);
    f.Options->Corvel5.at(1)->SetButtonType(corvel::Corvel::OfficeXP);
    // Reuses Translator button 0's picture, which is set at the start of LoadAllPics.
    f.Options->Corvel5.at(1)->SetPictureNormal(f.Translator->Corvel1.at(0)->PictureNormal());

    SetPictures(f.Reader->Corvel6, QStringLiteral("data/icons/read/"));
    SetCaptions(f.Reader->Corvel6, {QStringLiteral("&Open Document"), QStringLiteral("&Read"),
                            QStringLiteral("&Stop Reading"), QStringLiteral("&Back"),
                            QStringLiteral("For&ward")});

    SquareToolButton(f.Editor->Corvel9);
    f.Editor->Corvel9->SetToolTipText(QStringLiteral("Undo the last action"));
    f.Editor->Corvel9->SetPictureNormal(LoadPicture(QStringLiteral("data/icons/toolbar/undo.ico")));
    SquareToolButton(f.Editor->Corvel10);
    f.Editor->Corvel10->SetToolTipText(QStringLiteral("Redo the previously undone action"));
    f.Editor->Corvel10->SetPictureNormal(
        LoadPicture(QStringLiteral("data/icons/toolbar/redo.ico")));

    // Menu pictures load before the status lights. A missing menu picture therefore leaves
    // LightRed, LightGreen and LightGrey as null icons, and SetPicture hides a null icon.
    LoadMenuImages(f);

    f.LightRed = QIcon(LoadPicture(QStringLiteral("data/icons/misc/red.ico")));
    f.LightGreen = QIcon(LoadPicture(QStringLiteral("data/icons/misc/green.ico")));
    f.LightGrey = QIcon(LoadPicture(QStringLiteral("data/icons/misc/grey.ico")));
}

void clsLoadImg::SetMenuPicture(QAction* item, const QString& relativePath) {
    QPixmap picture = LoadPicture(relativePath);
    // Magenta pixels become transparent through the mask.
    picture.setMask(picture.createMaskFromColor(QColor(255, 0, 255)));
    item->setIcon(QIcon(picture));
}

void clsLoadImg::LoadMenuImages(Form1& f) {
    SetMenuPicture(f.MnuFile.at(0), QStringLiteral("data/images/exit.bmp"));
    SetMenuPicture(f.MnuTools.at(0), QStringLiteral("data/images/access.bmp"));
    SetMenuPicture(f.MnuTools.at(4), QStringLiteral("data/images/fire.bmp"));
    const auto series = [](const QVector<QAction*>& items, const QString& folder) {
        // Separators are skipped but keep their index, while submenu actions are not skipped. Help
        // item 2 loads "help/2.bmp", and the Contact and Resources entries load "4.bmp" and
        // "5.bmp".
        for (int i = 0; i < items.size(); ++i) {
            if (!items[i]->isSeparator())
                SetMenuPicture(items[i], folder + QString::number(i) + QStringLiteral(".bmp"));
        }
    };
    series(f.MnuViewSub, QStringLiteral("data/images/view/"));
    series(f.Editor->MnuEdit, QStringLiteral("data/images/edit/"));
    series(f.MnuHelp, QStringLiteral("data/images/help/"));
    series(f.MnuHelpConItems, QStringLiteral("data/images/cont/"));
    series(f.MnuHelpResItems, QStringLiteral("data/images/res/"));
}
