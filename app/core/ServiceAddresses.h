#pragma once

#include <QString>

// The addresses of the online services, read from data/services.ini beside the program so
// a user or a test can point them elsewhere. Missing entries fall back to the built-in
// addresses.
class ServiceAddresses {
public:
    // Reads the program's own file.
    ServiceAddresses();
    explicit ServiceAddresses(const QString& iniPath);

    QString TranslationHome() const { return translationHome_; }
    QString DictionaryHost() const { return dictionaryHost_; }
    // The maker's site, without a trailing slash.
    QString MakerSite() const { return makerSite_; }

    // Pages of the maker's site opened from the Help menu and the About window.
    QString MakerHome() const;
    QString ContactPage() const;
    QString CharactersPage() const;
    QString SpeechEnginesPage() const;
    QString ProductsPage() const;
    QString ProductHome() const;
    // The maker's mail address (MakerMail); empty when the file names none, and then the
    // program shows no mail link.
    QString MakerMail() const { return makerMail_; }
    // Whether the program may start parlavox-service itself when the translation service's
    // address is on this machine and nothing answers there (StartService, yes unless "no",
    // "false", "off" or "0"). Tests that point at a port where nothing answers on purpose
    // set it to no.
    bool StartService() const { return startService_; }

private:
    void read(const QString& iniPath);

    QString translationHome_ = QStringLiteral("http://translate.quillmere.example/");
    QString dictionaryHost_ = QStringLiteral("dictionary.quillmere.example");
    QString makerSite_ = QStringLiteral("http://www.quillmere.example");
    QString makerMail_;
    bool startService_ = true;
};
