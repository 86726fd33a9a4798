/*
 * Reads the service addresses and the StartService switch from an ini file over built-in defaults;
 * the page getters build the maker's site addresses from one stored base.
 */
#include "core/ServiceAddresses.h"

#include "core/ProgramFolder.h"

#include <QSettings>

ServiceAddresses::ServiceAddresses() {
    read(ProgramFolder::Resolve(QStringLiteral("data/services.ini")));
}

ServiceAddresses::ServiceAddresses(const QString& iniPath) {
    read(iniPath);
}

void ServiceAddresses::read(const QString& iniPath) {
    const QSettings ini(iniPath, QSettings::IniFormat);
    const auto value = [&ini](const char* key, const QString& fallback) {
        const QString v = ini.value(QLatin1String(key)).toString().trimmed();
        return v.isEmpty() ? fallback : v;
    };
    translationHome_ = value("TranslationHome", translationHome_);
    dictionaryHost_ = value("DictionaryHost", dictionaryHost_);
    makerSite_ = value("MakerSite", makerSite_);
    while (makerSite_.endsWith(QLatin1Char('/')))
        makerSite_.chop(1);
    makerMail_ = value("MakerMail", makerMail_);
    const QString start = value("StartService", QStringLiteral("yes")).toLower();
    startService_ = !(start == QLatin1String("no") || start == QLatin1String("false") ||
                      start == QLatin1String("off") || start == QLatin1String("0"));
}

// Each page appends its own path to the stored base.
QString ServiceAddresses::MakerHome() const {
    return makerSite_ + QLatin1Char('/');
}

QString ServiceAddresses::ContactPage() const {
    return makerSite_ + QStringLiteral("/contact");
}

QString ServiceAddresses::CharactersPage() const {
    return makerSite_ + QStringLiteral("/parlavox/characters");
}

QString ServiceAddresses::SpeechEnginesPage() const {
    return makerSite_ + QStringLiteral("/parlavox/engines");
}

QString ServiceAddresses::ProductsPage() const {
    return makerSite_ + QStringLiteral("/products");
}

QString ServiceAddresses::ProductHome() const {
    return makerSite_ + QStringLiteral("/parlavox");
}
