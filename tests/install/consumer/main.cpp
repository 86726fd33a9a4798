// Converts an RTF snippet with Vellix and draws a Corvel button offscreen; prints what it got
// and exits 0 only when both worked.
#include <QApplication>
#include <QImage>
#include <QSet>
#include <corvel/Corvel.h>
#include <cstdio>
#include <memory>
#include <vellix/VellixObject.h>
#include <vellix/clsRTFEx.h>

namespace {

bool ConvertRtf() {
    // The unique_ptr owns whatever the factory returns for the ProgId; a null result means the
    // library has no such class.
    std::unique_ptr<vellix::VellixObject> object(VellixCreateObject(vellix::clsRTFEx::ProgId));
    if (!object) {
        std::fputs("no clsRTFEx in the library\n", stderr);
        return false;
    }
    // The cast relies on the object created for clsRTFEx::ProgId being a clsRTFEx.
    auto* converter = static_cast<vellix::clsRTFEx*>(object.get());
    const std::string html = converter->RTFEx(R"({\rtf1\ansi plain {\b bold} text})");
    std::printf("html: %s\n", html.c_str());
    // The check passes only when the bold group of the RTF comes out as a <b> element.
    return html.find("<b>bold</b>") != std::string::npos;
}

bool DrawButton() {
    corvel::Corvel button;
    button.SetCaption(QStringLiteral("&Translate"));
    button.resize(90, 26);
    button.show();
    // Pending events, such as the show, are handled before Refresh paints the surface.
    QApplication::processEvents();
    button.Refresh();
    const QImage& surface = button.Surface();
    QSet<QRgb> colours;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            colours.insert(surface.pixel(x, y));
    std::printf("button: %dx%d, %d colours\n", surface.width(), surface.height(),
                int(colours.size()));
    // Requiring more than one colour tells a drawn button apart from a surface that is a single
    // blank fill.
    return surface.size() == QSize(90, 26) && colours.size() > 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Qt chooses its platform plugin when QApplication is constructed, so this must be set first;
    // it lets the program run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool rtf = ConvertRtf();
    // Both checks run even when the first fails, so the output shows each result.
    const bool button = DrawButton();
    return rtf && button ? 0 : 1;
}
