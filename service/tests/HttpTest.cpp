// The service through HTTP on 127.0.0.1, as the program and a browser use it.

#include "ServiceProcess.h"

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <memory>
#include <sstream>

namespace {

// This is set by the environment's SetUp and cleared in TearDown. The default arguments of client
// and translate dereference it, so they only work while the environment runs.
ServiceProcess* service = nullptr;

class ServiceEnvironment : public ::testing::Environment {
public:
    // One service process is shared by every test in this binary and is started once before any of
    // them.
    void SetUp() override {
        service = &process_;
        // Every engine started at once, as the restart test below counts them.
        ASSERT_TRUE(process_.Start({"--keep-warm"})) << "parlavox-service did not start";
    }
    void TearDown() override {
        // A clean exit on SIGTERM: pipelines ended, nothing leaked (LeakSanitizer fails
        // the exit status otherwise).
        EXPECT_EQ(process_.Stop(), 0);
        service = nullptr;
    }

private:
    ServiceProcess process_;
};

// Registering at static initialization runs SetUp before the first test; googletest takes
// ownership of the environment object.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new ServiceEnvironment);

// A new client is made for each call. The default argument is evaluated at each call, so it reads
// the pointer after SetUp has set it.
std::unique_ptr<httplib::Client> client(const ServiceProcess& s = *service) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", s.Port());
    // Addresses go out exactly as written, the way the program's download component
    // sends them.
    c->set_url_encode(false);
    // The first request of a pair may wait for its engines to load.
    c->set_read_timeout(120, 0);
    return c;
}

// Undoes the five entities the escaper emits, with "&amp;" last, so "&amp;lt;" becomes "&lt;" and
// not "<". Advancing by the length of the replacement keeps an '&' just produced from being
// scanned again.
std::string unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += std::strlen(to))
            s.replace(at, std::strlen(from), to);
    return s;
}

// The text of the n-th text area named "p", as a browser's value gives it.
std::string areaP(const std::string& page, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = page.find("<textarea name=\"p\"", at);
        if (at == std::string::npos)
            return "<none>";
        at += 1;
    }
    const size_t open = page.find('>', at) + 1;
    size_t start = open;
    if (page[start] == '\n')
        ++start;
    return unescape(page.substr(start, page.find("</textarea>", start) - start));
}

// A status of 0 and empty strings mean no response came back.
struct Translated {
    int status = 0;
    std::string page;
    std::string text;
};

Translated translate(const std::string& code, const std::string& text,
                     const ServiceProcess& s = *service) {
    httplib::Params form{{"lp", code}, {"trtext", text}};
    const auto res = client(s)->Post("/translate", form);
    if (!res)
        return {};
    // Area 1 holds the answer, because area 0 echoes the source.
    return {res->status, res->body, areaP(res->body, 1)};
}

// The program's cut of a dictionary page: every start marker must have an end marker
// after it and before the next start; returns how many blocks there are (-1: broken).
int blocksOf(const std::string& page) {
    const std::string start = "<h2 style=\"margin-bottom: 2em;\">";
    const std::string end = "<td width=\"120\" align=\"center\">";
    int blocks = 0;
    size_t s = page.find(start);
    size_t from = 0;
    while (s != std::string::npos) {
        // The end marker is searched from just past the previous end, not from the start marker.
        // With starts at 100 and 500 and ends at 300 and 700, the result is 2. A page whose first
        // end precedes its first start gives -1, and a page with no start gives 0.
        const size_t e = page.find(end, from);
        if (e == std::string::npos || e < s)
            return -1;
        ++blocks;
        from = e + end.size() + 1;
        s = page.find(start, from);
    }
    return blocks;
}

} // namespace

TEST(Translator, HomePageHoldsTheFormWithEveryPairCode) {
    const auto res = client()->Get("/");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& page = res->body;
    EXPECT_NE(page.find("<form name=\"frmTrText\""), std::string::npos);
    EXPECT_NE(page.find("<textarea name=\"trtext\""), std::string::npos);
    const char* codes[] = {"nl_en", "nl_fr", "en_nl", "en_fr", "en_de", "en_it", "en_pt", "en_es",
                           "fr_nl", "fr_en", "fr_de", "fr_it", "fr_pt", "fr_es", "de_en", "de_fr",
                           "it_en", "it_fr", "pt_en", "pt_fr", "ru_en", "es_en", "es_fr"};
    // Each search starts from the previous match, so the codes must appear after the select in the
    // listed order.
    size_t at = page.find("<select name=\"lp\">");
    ASSERT_NE(at, std::string::npos);
    for (const char* code : codes) {
        at = page.find("<option value=\"" + std::string(code) + "\"", at);
        EXPECT_NE(at, std::string::npos) << code << " missing or out of order";
    }
}

// Cases that include "word by word:" expect the glossed answer and the others a machine
// translation. Area 2 must be absent, so each page holds exactly two "p" areas.
TEST(Translator, EveryPairAnswers) {
    struct Case {
        const char* code;
        const char* text;
        std::vector<std::string> expected; // words the answer must hold
    };
    const std::string gloss = "word by word:";
    const Case cases[] = {
        {"en_es", "The house is big.", {"casa", "grande"}},
        {"en_fr", "The house is big.", {"maison", "grande"}},
        {"en_it", "The house is big.", {"casa"}},
        {"en_pt", "The house is big.", {"casa"}},
        {"es_en", "La casa es grande.", {"house", "big"}},
        {"es_fr", "La casa es grande.", {"maison"}},
        {"fr_es", "La maison est grande.", {"casa"}},
        {"fr_en", "La maison est grande.", {"house"}},
        {"fr_it", "La maison est grande.", {"casa"}},
        {"fr_pt", "La maison est grande.", {"casa"}},
        {"it_en", "La casa \xC3\xA8 grande.", {"house"}},
        {"it_fr", "La casa \xC3\xA8 grande.", {"maison"}},
        {"pt_en", "A casa \xC3\xA9 grande.", {"house"}},
        {"pt_fr", "A casa \xC3\xA9 grande.", {"maison"}},
        {"en_de", "house", {gloss, "Haus"}},
        {"en_nl", "house", {gloss, "huis"}},
        {"nl_en", "huis", {gloss, "house"}},
        {"nl_fr", "huis", {gloss, "maison"}},
        {"fr_nl", "maison", {gloss, "huis"}},
        {"fr_de", "maison", {gloss, "Haus"}},
        {"de_en", "Katze", {gloss, "Cat"}},
        {"de_fr", "Haus", {gloss, "Maison"}}, // a sentence's first word keeps its capital
        {"ru_en", "\xD0\xB4\xD0\xBE\xD0\xBC", {"word by word:", "house"}},
    };
    for (const Case& c : cases) {
        const Translated t = translate(c.code, c.text);
        EXPECT_EQ(t.status, 200) << c.code;
        EXPECT_EQ(areaP(t.page, 0), c.text) << c.code; // the first "p" echoes the source
        for (const std::string& word : c.expected)
            EXPECT_NE(t.text.find(word), std::string::npos)
                << c.code << ": \"" << t.text << "\" lacks \"" << word << "\"";
        EXPECT_EQ(areaP(t.page, 2), "<none>") << c.code;
    }
}

// Raw tags must be absent from the page yet present in the decoded value, which shows the markup
// was escaped, not stripped. The CR LF must survive in the answer.
TEST(Translator, KeepsLineBreaksAndEscapesMarkupFromTheInput) {
    const Translated t = translate("en_es", "<b>The cat</b> & <script>x</script>\r\nGood morning.");
    EXPECT_EQ(t.status, 200);
    EXPECT_EQ(t.page.find("<b>"), std::string::npos);
    EXPECT_EQ(t.page.find("<script>"), std::string::npos);
    EXPECT_NE(t.text.find("gato"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("<b>"), std::string::npos) << t.text; // as text, in the value
    EXPECT_NE(t.text.find("\r\n"), std::string::npos) << t.text;
    EXPECT_NE(t.text.find("Buenos"), std::string::npos) << t.text;
}

TEST(Translator, TextArrivesAsUtf8WhateverTheFormsCharset) {
    // "La canci\xF3n" in ISO-8859-1.
    const auto res = client()->Post("/translate", "lp=es_en&trtext=La+canci%F3n+es+bonita.",
                                    "application/x-www-form-urlencoded; charset=ISO-8859-1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(areaP(res->body, 0), "La canci\xC3\xB3n es bonita.");
    EXPECT_NE(areaP(res->body, 1).find("song"), std::string::npos) << areaP(res->body, 1);
    // The same by GET, as a form with method get would send it.
    const auto get = client()->Get("/translate?lp=es_en&trtext=La+canci%C3%B3n");
    ASSERT_TRUE(get);
    EXPECT_NE(areaP(get->body, 1).find("song"), std::string::npos);
}

// Each case uses a fresh client, and every refusal must be an HTML page with an "<h1>Error"
// heading. The 300000-byte body gets 413, the 10000-letter address 414 and a JSON body 415, while
// bad form content gets 400 and unknown paths or versions get 404.
TEST(Translator, BadRequestsGetAClearRefusal) {
    const std::string form = "application/x-www-form-urlencoded";
    struct Case {
        const char* what;
        std::string method, path, body, type;
        int status;
    } cases[] = {
        {"huge body", "POST", "/translate", "lp=en_fr&trtext=" + std::string(300000, 'a'), form,
         413},
        {"malformed escape", "POST", "/translate", "lp=en_fr&trtext=50%", form, 400},
        {"not UTF-8", "POST", "/translate", "lp=en_fr&trtext=caf%E9", form, 400},
        {"unknown charset", "POST", "/translate", "lp=en_fr&trtext=x", form + "; charset=koi8-r",
         400},
        {"no text", "POST", "/translate", "lp=en_fr", form, 400},
        {"no pair", "POST", "/translate", "trtext=hello", form, 400},
        {"unknown pair", "POST", "/translate", "lp=xx_yy&trtext=hello", form, 400},
        {"not a form", "POST", "/translate", "{\"lp\": \"en_fr\"}", "application/json", 415},
        {"unknown page", "GET", "/nowhere", "", "", 404},
        {"unknown post", "POST", "/nowhere", "a=b", form, 404},
        {"unknown version", "GET", "/parlavox/update/v7.0.txt", "", "", 404},
        {"bad search escape", "GET", "/search?q=%zz", "", "", 400},
        {"search not UTF-8", "GET", "/search?q=caf%E9", "", "", 400},
        {"address too long", "GET", "/search?q=" + std::string(10000, 'a'), "", "", 414},
    };
    for (const Case& c : cases) {
        auto cl = client();
        const auto res = c.method == "GET" ? cl->Get(c.path.c_str())
                                           : cl->Post(c.path.c_str(), c.body, c.type.c_str());
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what;
        EXPECT_NE(res->body.find("<h1>Error"), std::string::npos) << c.what;
    }
    // Still serving after all of that.
    EXPECT_EQ(client()->Get("/")->status, 200);
}

// "dogs" must give two blocks, noun and verb. The link to the shown word carries an encoded
// trailing '=', which the search decoding drops.
TEST(Dictionary, CommonWordGivesOneBlockPerPartOfSpeechWithItsLinks) {
    const auto res = client()->Get("/search?q=dogs");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const std::string& page = res->body;
    EXPECT_EQ(blocksOf(page), 2) << "dog: noun and verb";
    EXPECT_NE(page.find("href=\"?q=dogs%3D\""), std::string::npos); // the shown word
    EXPECT_NE(page.find("<a href=\"/help/pronkey.html\">Pronunciation Key</a>"), std::string::npos);
    EXPECT_NE(page.find("searchtips.html"), std::string::npos);
    EXPECT_NE(page.find("<a href=\"?q=canine\">canine</a>"), std::string::npos);
    EXPECT_NE(page.find("WordNet"), std::string::npos);
    // The links sit inside the blocks the program keeps.
    const size_t start = page.find("<h2 style=\"margin-bottom: 2em;\">");
    // The first block's start must precede the key link, and the canine link must precede the last
    // block's end marker, so both lie inside the span the program cuts out.
    EXPECT_LT(start, page.find("Pronunciation Key"));
    EXPECT_LT(page.find("?q=canine"), page.rfind("<td width=\"120\" align=\"center\">"));
}

TEST(Dictionary, WordsOnlyTheOlderDictionaryKnows) {
    const auto res = client()->Get("/search?q=abaisance");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_GE(blocksOf(res->body), 1);
    EXPECT_NE(res->body.find("GCIDE"), std::string::npos);
    EXPECT_NE(res->body.find("href=\"?q=abaisance%3D\""), std::string::npos);
    EXPECT_NE(res->body.find("Obeisance"), std::string::npos);
}

// A block count of 0 means the no-entry page. The echo in the search box is HTML-escaped, hence
// "&amp;", and the sentinel "\"\"" stands for an empty value attribute.
TEST(Dictionary, UnknownWordsAndAwkwardQueries) {
    struct Case {
        const char* path;
        int blocks;         // 0: the no-entry page
        const char* echoed; // how the word shows in the search box
    } cases[] = {
        {"/search?q=xyzzyq", 0, "xyzzyq"},
        // As the program sends "ice cream", "salt & pepper", "café", "été": the word as
        // typed, with only what an address cannot hold percent-encoded.
        {"/search?q=ice%20cream", 1, "ice cream"},
        {"/search?q=ice+cream", 1, "ice cream"}, // as a browser's form sends it
        {"/search?q=salt%20&%20pepper", 0, "salt &amp; pepper"},
        {"/search?q=caf%C3%A9", 1, "caf\xC3\xA9"}, // found as "cafe"
        {"/search?q=%C3%A9t%C3%A9", 0, "\xC3\xA9t\xC3\xA9"},
        {"/search?q=", 0, "\"\""},
        {"/search", 0, "\"\""},
    };
    for (const Case& c : cases) {
        const auto res = client()->Get(c.path);
        ASSERT_TRUE(res) << c.path;
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(blocksOf(res->body), c.blocks) << c.path;
        const std::string echo = std::string(c.echoed) == "\"\""
                                     ? "value=\"\""
                                     : "value=\"" + std::string(c.echoed) + "\"";
        EXPECT_NE(res->body.find(echo), std::string::npos) << c.path;
    }
}

TEST(MakersSite, ProductPageAndUpdateFile) {
    const auto product = client()->Get("/parlavox");
    ASSERT_TRUE(product);
    EXPECT_EQ(product->status, 200);
    EXPECT_NE(product->body.find("Parlavox 1.9"), std::string::npos);
    const auto update = client()->Get("/parlavox/update/v1.9.txt");
    ASSERT_TRUE(update);
    EXPECT_EQ(update->status, 200);
    // The current version's file is the single character "0", and the older version's is "1".
    EXPECT_EQ(update->body, "0"); // one character, no line break
    EXPECT_EQ(client()->Get("/parlavox/update/v1.8.txt")->body, "1");
    for (const char* page : {"/help/pronkey.html", "/help/searchtips.html", "/contact", "/products",
                             "/parlavox/characters", "/parlavox/engines"})
        EXPECT_EQ(client()->Get(page)->status, 200) << page;
}

// Eight translations and four searches run at once, each on its own thread and client. Each answer
// is checked against its own expected word, so answers crossed between requests would fail.
TEST(Service, RequestsAtOnceAllGetTheirOwnAnswer) {
    const std::pair<const char*, const char*> work[] = {
        {"en_fr", "maison"}, {"fr_en", "house"},  {"es_en", "house"}, {"en_de", "Haus"},
        {"en_fr", "maison"}, {"it_fr", "maison"}, {"pt_en", "house"}, {"de_en", "Cat"}};
    const char* source[] = {"The house.", "La maison.", "La casa.", "house",
                            "The house.", "La casa.",   "A casa.",  "Katze"};
    std::vector<std::future<Translated>> answers;
    for (size_t i = 0; i < std::size(work); ++i)
        answers.push_back(
            std::async(std::launch::async, [&, i] { return translate(work[i].first, source[i]); }));
    std::vector<std::future<int>> pages;
    for (int i = 0; i < 4; ++i)
        pages.push_back(std::async(std::launch::async, [] {
            const auto res = client()->Get("/search?q=running");
            return res ? blocksOf(res->body) : -1;
        }));
    for (size_t i = 0; i < answers.size(); ++i) {
        const Translated t = answers[i].get();
        EXPECT_EQ(t.status, 200);
        EXPECT_NE(t.text.find(work[i].second), std::string::npos)
            << work[i].first << ": " << t.text;
    }
    for (auto& p : pages)
        EXPECT_GE(p.get(), 2);
}

// Last: it ends every engine the service runs.
TEST(Service, RestartsAnEngineThatDied) {
    // The engines are the service's child processes, each leading a process group.
    std::vector<pid_t> children;
    // Finds the service's children by reading each /proc/<pid>/stat, whose line starts "pid (name)
    // state ppid". The name may hold spaces or ')', so parsing starts after the last ')' and +2
    // skips ") ". For "1234 (a b) S 99 …", state is 'S' and parent is 99.
    DIR* proc = opendir("/proc");
    ASSERT_NE(proc, nullptr);
    while (const dirent* d = readdir(proc)) {
        const pid_t pid = std::atoi(d->d_name);
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::string(d->d_name) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t parent = 0;
        rest >> state >> parent;
        if (parent == service->Pid())
            children.push_back(pid);
    }
    closedir(proc);
    // "--keep-warm" started every engine, so at least eight children are expected.
    ASSERT_GE(children.size(), 8u);
    for (const pid_t child : children)
        kill(-child, SIGKILL);
    // A translation right after the kill must still succeed, so the service must start a new
    // engine for it.
    const Translated t = translate("en_fr", "The house is big.");
    EXPECT_EQ(t.status, 200);
    EXPECT_NE(t.text.find("maison"), std::string::npos) << t.text;
}

TEST(Service, AnswersPlainlyWithoutItsLanguageData) {
    ServiceProcess bare;
    // A second service on its own port, with every data path pointing nowhere. Translations must
    // fail with 503 and "not available", the dictionary page must still answer 200 with no blocks,
    // and the process must exit with status 0.
    ASSERT_TRUE(bare.Start({"--apertium-modes", "/nonexistent", "--dictd", "/nonexistent",
                            "--wordnet", "/nonexistent"}));
    // A failed translation is an error page with the engine's status and its reason.
    const Translated machine = translate("en_fr", "The house.", bare);
    EXPECT_EQ(machine.status, 503);
    EXPECT_NE(machine.page.find("<h1>Error 503"), std::string::npos);
    EXPECT_NE(machine.page.find("not available"), std::string::npos) << machine.page;
    const Translated glossed = translate("de_en", "Haus", bare);
    EXPECT_EQ(glossed.status, 503);
    EXPECT_NE(glossed.page.find("not available"), std::string::npos) << glossed.page;
    const auto page = client(bare)->Get("/search?q=dog");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(blocksOf(page->body), 0);
    EXPECT_EQ(bare.Stop(), 0);
}
