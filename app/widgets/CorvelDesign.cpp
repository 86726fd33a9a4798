#include "widgets/CorvelDesign.h"

#include "widgets/Twips.h"

#include <QWidget>
#include <cmath>
#include <corvel/Corvel.h>
#include <corvel/CorvelHost.h>

namespace CorvelDesign {

namespace {

// The program's windows make the button that has the keyboard focus their default one
// while it has it, so a type 2 button draws its focus rectangle and dark frame then:
// that is how a keyboard user sees where the focus is.
class FocusDefaultHost : public corvel::CorvelHost {
public:
    bool DisplayAsDefault(const QWidget& control) const override { return control.hasFocus(); }
};

int toHimetric(int twips) {
    return int(std::lround(twips * 2540.0 / 1440.0));
}

} // namespace

QString StoredBag(const QString& name, int widthTwips, int heightTwips) {
    return QStringLiteral("BTYPE=2\n"
                          "TX=%1\n"
                          "ENAB=True\n"
                          "COLTYPE=1\n"
                          "FOCUSR=True\n"
                          "BCOL=0x8000000F\n"
                          "BCOLO=0x8000000F\n"
                          "FCOL=0x80000012\n"
                          "FCOLO=0x80000012\n"
                          "MCOL=0xC0C0C0\n"
                          "MPTR=1\n"
                          "UMCOL=True\n"
                          "SOFT=False\n"
                          "PICPOS=0\n"
                          "NGREY=False\n"
                          "FX=0\n"
                          "HAND=False\n"
                          "CHECK=False\n"
                          "VALUE=False\n"
                          "_extentx=%2\n"
                          "_extenty=%3\n")
        .arg(name)
        .arg(toHimetric(widthTwips))
        .arg(toHimetric(heightTwips));
}

corvel::Corvel* Create(QWidget* parent, const QString& name, int left, int top, int width,
                       int height) {
    static FocusDefaultHost host;
    auto* button = new corvel::Corvel(parent, &host);
    button->setObjectName(name);
    button->RestoreFromBagText(StoredBag(name, width, height));
    Twips::Move(button, left, top, width, height);
    return button;
}

} // namespace CorvelDesign
