/*
 * Turns the corvel-render argument list into a RenderOptions, or into a single error message that
 * the caller prints along with Usage(). Arguments are read left to right. Flags set booleans,
 * while the file, state and size options each consume the argument after them. Parsing stops at
 * the first bad or unknown argument, and at the end it requires that a bag, an output file and a
 * size were all given.
 */
#include "RenderOptions.h"

#include <QRegularExpression>

QString RenderOptions::Usage() {
    return QStringLiteral(
        "usage: corvel-render --bag FILE --size WxH [--state up|over|down|disabled]\n"
        "                     [--focus] [--default] [--design] --out FILE.png\n"
        "                     [--mask-out FILE.png] [--save-bag FILE]\n");
}

std::optional<RenderOptions> RenderOptions::Parse(const QStringList& arguments, QString* error) {
    RenderOptions options;
    // Stores the message and returns the empty optional that Parse hands back.
    auto fail = [error](const QString& message) {
        *error = message;
        return std::nullopt;
    };
    // Index 0 is the program name. A repeated option keeps its last value.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        // Takes the next argument only if there is one, moving i past it. The next argument is
        // taken as is, even when it starts with "--".
        auto value = [&](QString* target) {
            if (i + 1 >= arguments.size()) {
                return false;
            }
            *target = arguments[++i];
            return true;
        };
        QString size;
        if (arg == QLatin1String("--focus")) {
            options.focus = true;
        } else if (arg == QLatin1String("--default")) {
            options.isDefault = true;
        } else if (arg == QLatin1String("--design")) {
            options.design = true;
        } else if (arg == QLatin1String("--bag")) {
            if (!value(&options.bag)) {
                return fail(QStringLiteral("--bag needs a file"));
            }
        } else if (arg == QLatin1String("--out")) {
            if (!value(&options.out)) {
                return fail(QStringLiteral("--out needs a file"));
            }
        } else if (arg == QLatin1String("--mask-out")) {
            if (!value(&options.maskOut)) {
                return fail(QStringLiteral("--mask-out needs a file"));
            }
        } else if (arg == QLatin1String("--save-bag")) {
            if (!value(&options.saveBag)) {
                return fail(QStringLiteral("--save-bag needs a file"));
            }
        } else if (arg == QLatin1String("--state")) {
            if (!value(&options.state) ||
                !QStringList{"up", "over", "down", "disabled"}.contains(options.state)) {
                return fail(QStringLiteral("--state is up, over, down or disabled"));
            }
        } else if (arg == QLatin1String("--size")) {
            static const QRegularExpression form(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
            const auto match = value(&size) ? form.match(size) : QRegularExpressionMatch();
            // The form allows up to five digits on each side, and each side must then lie in
            // 1..4096: "40x20" passes, while "0x9" and "5000x10" fail. A missing value gives an
            // empty match, which fails too.
            if (!match.hasMatch() || match.captured(1).toInt() < 1 ||
                match.captured(2).toInt() < 1 || match.captured(1).toInt() > 4096 ||
                match.captured(2).toInt() > 4096) {
                return fail(QStringLiteral("--size is WxH, each from 1 to 4096"));
            }
            options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        } else {
            return fail(QStringLiteral("unknown argument: ") + arg);
        }
    }
    // size stays the invalid default QSize unless --size was parsed.
    if (options.bag.isEmpty() || options.out.isEmpty() || !options.size.isValid()) {
        return fail(QStringLiteral("--bag, --size and --out are required"));
    }
    return options;
}
