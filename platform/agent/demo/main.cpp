// Shows a character speaking, for a look at it by eye:
//   agent-demo CHARACTER_FILE [STYLE_HEX] [TEXT] [--shot FILE.png --after MS] [--message]
// The screenshot is of the whole screen; run it under a display (Xvfb works).
#include "platform/NumberedError.h"
#include "platform/agent/Agent.h"
#include "platform/agent/AgentCharacter.h"
#include "platform/agent/MessageBalloon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString shot;
    int after = 2500;
    bool message = false;
    // Recognized options are removed in place, and i is stepped back so the argument shifted into
    // slot i is examined too; what remains is positional: file, then style, then text. An option
    // given last without its value stays in the list as a positional argument.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--shot") && i + 1 < args.size()) {
            shot = args[i + 1];
            args.remove(i, 2);
            --i;
        } else if (args[i] == QLatin1String("--after") && i + 1 < args.size()) {
            // toInt gives 0 for a value that is not a number, so the screenshot timer then fires
            // at once.
            after = args[i + 1].toInt();
            args.remove(i, 2);
            --i;
        } else if (args[i] == QLatin1String("--message")) {
            message = true;
            args.remove(i);
            --i;
        }
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: agent-demo CHARACTER_FILE [STYLE_HEX] [TEXT] [--shot FILE "
                             "--after MS] [--message]\n");
        return 2;
    }
    platform::agent::Agent agent;
    try {
        agent.Characters().Load(QStringLiteral("ID"), args[0]);
        auto character = agent.Characters().Character(QStringLiteral("ID"));
        if (args.size() > 1)
            character->Balloon().SetStyle(args[1].toUInt(nullptr, 16));
        const QString text = args.size() > 2 ? args[2]
                                             : QStringLiteral("Hello! I read your translations, "
                                                              "meanings and documents aloud.");
        character->MoveTo(120, 300);
        character->Show();
        // The prefixed tags set the defaults explicitly: 150 words per minute, 85 Hz maps to
        // engine pitch 50, and 65535 maps to volume 100. Tags in the user's own text come later,
        // so they override these.
        character->Speak(QStringLiteral("\\Spd=150\\\\Pit=85\\\\Vol=65535\\") + text);
        if (!shot.isEmpty())
            QTimer::singleShot(after, &app, [&] {
                QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                if (!message)
                    app.quit();
            });
        if (message) {
            // Closes the message balloon, if one is open, half a second after the screenshot is
            // due.
            QTimer::singleShot(after + 500, &app, [&] {
                if (QWidget* w = platform::agent::MessageBalloon::OpenBalloon())
                    w->close();
            });
            // As the program does: the word balloon gives way to the message balloon.
            const quint32 style = character->Balloon().Style();
            character->Balloon().SetStyle(0x021C0000);
            platform::agent::MessageBalloon balloon;
            const int result =
                balloon.Show(text, 4 + 32, QStringLiteral("Parlavox"), character.get());
            character->StopAll();
            // The word balloon's earlier style is put back once the message balloon has returned.
            character->Balloon().SetStyle(style);
            std::printf("pressed %d\n", result);
            return 0;
        }
        QObject::connect(character.get(), &platform::agent::AgentCharacter::RequestsDone, &app,
                         [&] {
                             // Without a screenshot the program quits 2 seconds after the
                             // character finishes its requests; with one, the screenshot timer
                             // quits instead.
                             if (shot.isEmpty())
                                 QTimer::singleShot(2000, &app, &QApplication::quit);
                         });
        return app.exec();
    } catch (const platform::NumberedError& e) {
        // Exit status is 1 for a load or speech error and 2 for missing arguments.
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), e.Description().c_str());
        return 1;
    }
}
