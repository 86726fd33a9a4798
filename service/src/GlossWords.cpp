/*
 * Builds lookup maps once from a static table of closed-class word meanings in five languages,
 * then answers four questions: which row a word form belongs to in a language, how a target
 * language writes a row, and which other row a word takes before a verb or after a subject. The
 * table is Rows; Index turns it into per-language form maps and a key map, built lazily by index()
 * on first use and shared by every call. A Meaning carries only a row number and kind, so Render,
 * BeforeVerb and AfterSubject index Rows with it directly; it must come from Find (or be the
 * default, row -1) for that index to be in range.
 */
#include "GlossWords.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace pvservice {

namespace {

using Kind = GlossWords::Kind;

// Both the width of every row's forms array and the number of per-language maps in Index, so each
// row must give exactly this many form lists.
constexpr size_t Languages = 5;
// The position of a code is its language index: forms[l] of every row must follow this order (eng,
// deu, nld, fra, rus), and languageOf searches this array linearly.
constexpr std::array<std::string_view, Languages> Codes = {"eng", "deu", "nld", "fra", "rus"};

// One meaning: its forms in English, German, Dutch, French and Russian, separated by
// spaces. The first form is how a gloss into that language writes it ("_" for a space,
// "-" for nothing); a first form marked "~" is only written, never looked up. A form
// found in two rows takes the earlier, so the commoner reading comes first.
struct Row {
    // What beforeVerb and afterSubject name; byKey maps it to its row, and on a repeated key
    // emplace keeps the first row.
    const char* key;
    // Copied into each Meaning so callers can judge a word by its neighbours' kinds without
    // reaching into Rows.
    Kind kind;
    // Split on single spaces by Index; only the first form of a list is ever rendered. A list of
    // just "~" is indexed under nothing and renders as an empty string, the same result as "-".
    std::array<const char*, Languages> forms;
    // Left null, or naming a key that is not in the table, makes BeforeVerb return the meaning
    // unchanged; in this table only "the" sets it.
    const char* beforeVerb = nullptr;   // key of the reading before a verb or at a clause end
    // Works like beforeVerb but for AfterSubject; only "his" sets it here.
    const char* afterSubject = nullptr; // key of the reading after a subject or a verb
};

// Row order decides shared forms. Dutch "je" is indexed in "you" ("jij je") before "your" ("jouw
// je"), so Find gives "you". Dutch "zijn" is written-only ("~zijn") in "his or her", "its", "be"
// and "are", and is indexed only in "his". So Find gives "his", and AfterSubject turns it into
// "are".
const Row Rows[] = {
    // Articles; before a verb they are pronouns ("Das ist", "Het is", "il la voit").
    {"the", Kind::Article, {"the", "der die das den dem des", "de het 't", "le la les l'", "~"},
     "that"},
    {"a", Kind::Article, {"a an", "ein eine einen einem einer eines", "een", "un une", "~"}},
    {"of the", Kind::Other, {"~of_the", "vom", "~van_de", "du", "~"}},
    {"to the", Kind::Other, {"~to_the", "zum zur", "~naar_de", "au aux", "~"}},
    {"in the", Kind::Other, {"~in_the", "im ins", "~in_de", "~dans_le", "~"}},
    {"at the", Kind::Other, {"~at_the", "am beim", "~bij_de", "~au", "~"}},
    {"some", Kind::Other, {"some", "einige etwas", "enkele sommige wat", "des quelques", "~"}},
    // Personal pronouns.
    {"I", Kind::Subject, {"I i", "ich", "ik", "je j'", "я"}},
    {"you", Kind::Subject, {"you", "du", "jij je", "tu", "ты"}},
    {"he", Kind::Subject, {"he", "er", "hij", "il", "он"}},
    {"she", Kind::Subject, {"she", "sie", "zij ze", "elle", "она"}},
    {"it", Kind::Subject, {"it", "es", "~het", "~il", "оно"}},
    {"we", Kind::Subject, {"we", "wir", "wij we", "nous", "мы"}},
    {"you all", Kind::Subject, {"~you", "ihr", "jullie u", "vous", "вы"}},
    {"they", Kind::Subject, {"they", "~sie", "~zij", "ils elles", "они"}},
    {"one", Kind::Subject, {"~one", "man", "men", "on", "~"}},
    {"me", Kind::Other, {"me", "mich mir", "mij me", "me m' moi", "меня мне мной"}},
    {"you (object)", Kind::Other,
     {"~you", "dich dir", "jou", "te t' toi", "тебя тебе тобой тобою"}},
    {"him", Kind::Other, {"him", "ihn ihm", "hem", "lui", "ему им нём него нему ним"}},
    {"us", Kind::Other, {"us", "uns", "~ons", "~nous", "нас нам нами"}},
    {"you all (object)", Kind::Other, {"~you", "euch Ihnen", "~jullie", "~vous", "вас вам вами"}},
    {"them", Kind::Other, {"them", "ihnen", "hen", "eux leur", "им ими них ним ними"}},
    {"her (object)", Kind::Other, {"~her", "~sie", "~haar", "~la", "её ее ей ней неё нее"}},
    {"self", Kind::Drop, {"-", "sich", "zich", "se s'", "себя себе собой"}},
    {"ne", Kind::Drop, {"-", "-", "-", "ne n'", "-"}},
    // Possessives.
    {"his or her", Kind::Other, {"~his/her", "~sein", "~zijn", "son sa ses", "свой своя своё свое свои своего своей своему своим своих"}},
    {"my", Kind::Other, {"my", "mein meine meinen meinem meiner meines", "mijn m'n", "mon ma mes", "мой моя моё мое мои моего моей моему моим моих моими моём моем мою"}},
    {"your", Kind::Other, {"your", "dein deine deinen deinem deiner deines", "jouw je", "ton ta tes", "твой твоя твоё твое твои твоего твоей твоему твоим твоих твою"}},
    {"your (plural)", Kind::Other, {"~your", "euer eure euren eurem eurer eures", "uw", "votre vos", "ваш ваша ваше ваши вашего вашей вашему вашим ваших вашу"}},
    {"his", Kind::Other, {"his", "sein seine seinen seinem seiner seines", "zijn z'n", "~son", "его"},
     nullptr, "are"},
    {"her", Kind::Other, {"her", "ihr ihre ihren ihrem ihrer ihres", "haar", "~sa", "~её"}},
    {"its", Kind::Other, {"its", "~sein", "~zijn", "~son", "~его"}},
    {"our", Kind::Other, {"our", "unser unsere unseren unserem unserer unseres", "onze ons", "notre nos", "наш наша наше наши нашего нашей нашему нашим наших нашу"}},
    {"their", Kind::Other, {"their", "~ihr", "hun", "leurs", "их"}},
    // Demonstratives and question words.
    {"this", Kind::Other, {"this these", "dieser diese diesen diesem dieses dies", "deze dit", "ce cet cette ces ceci", "этот эта это эти этого этой этому этим этих эту"}},
    {"that", Kind::Other, {"that those", "jener jene jenen jenem jenes", "dat die", "cela ça", "тот та то те того той тому тем тех ту"}},
    {"that (conjunction)", Kind::Other, {"~that", "dass", "~dat", "que qu'", "~что"}},
    {"what", Kind::Other, {"what", "was", "wat", "quoi", "что"}},
    {"who", Kind::Other, {"who whom", "wer wen wem", "wie", "qui", "кто кого кому"}},
    {"which", Kind::Other, {"which", "welcher welche welches welchen welchem", "welk welke", "quel quelle quels quelles", "какой какая какое какие который которая которое которые"}},
    {"how", Kind::Other, {"how", "wie", "hoe", "comment", "как"}},
    {"why", Kind::Other, {"why", "warum", "waarom", "pourquoi", "почему"}},
    {"where", Kind::Other, {"where", "wo", "waar", "où", "где"}},
    {"when", Kind::Other, {"when", "wann", "wanneer", "quand lorsque", "когда"}},
    {"something", Kind::Other, {"something", "~etwas", "iets", "~quelque_chose", "что-то что-нибудь"}},
    {"nothing", Kind::Other, {"nothing", "nichts", "niets", "rien", "ничего"}},
    {"someone", Kind::Other, {"someone somebody", "jemand", "iemand", "quelqu'un", "кто-то"}},
    {"nobody", Kind::Other, {"nobody", "niemand", "niemand", "personne", "никто"}},
    {"all", Kind::Other, {"all", "alle alles", "alle alles", "tout tous toute toutes", "все всё весь вся"}},
    {"every", Kind::Other, {"every each", "jeder jede jeden jedem jedes", "elke ieder iedere elk", "chaque", "каждый каждая каждое каждого каждую каждом каждой"}},
    {"no", Kind::Other, {"no", "kein keine keinen keinem keiner keines", "geen", "aucun aucune", "~нет"}},
    {"no (answer)", Kind::Other, {"~no", "nein", "nee neen", "non", "нет"}},
    {"yes", Kind::Other, {"yes", "ja", "ja", "oui", "да"}},
    // Prepositions.
    {"in", Kind::Other, {"in", "in", "in", "dans en", "в во"}},
    {"on", Kind::Other, {"on", "auf", "op", "sur", "на"}},
    {"at", Kind::Other, {"at", "an bei", "bij", "chez", "у"}},
    {"to", Kind::Other, {"to", "zu nach", "naar aan te", "à", "к ко"}},
    {"with", Kind::Other, {"with", "mit", "met", "avec", "с со"}},
    {"without", Kind::Other, {"without", "ohne", "zonder", "sans", "без"}},
    {"for", Kind::Other, {"for", "für", "voor", "pour", "для"}},
    {"of", Kind::Other, {"of", "von", "van", "de d'", "~of"}},
    {"from", Kind::Other, {"from", "aus", "uit", "~de", "из от"}},
    {"under", Kind::Other, {"under", "unter", "onder", "sous", "под"}},
    {"about", Kind::Other, {"about", "über", "over", "~sur", "о об обо про"}},
    {"over", Kind::Other, {"over above", "~über", "boven", "au-dessus", "над"}},
    {"after", Kind::Other, {"after", "~nach", "na", "après", "после"}},
    {"before", Kind::Other, {"before", "vor", "~voor", "avant devant", "перед"}},
    {"between", Kind::Other, {"between", "zwischen", "tussen", "entre", "между"}},
    {"through", Kind::Other, {"through", "durch", "door", "~par", "через"}},
    {"by", Kind::Other, {"by", "~durch", "~door", "par", "~"}},
    {"against", Kind::Other, {"against", "gegen", "tegen", "contre", "против"}},
    {"near", Kind::Other, {"near", "neben", "naast", "près", "около возле"}},
    {"behind", Kind::Other, {"behind", "hinter", "achter", "derrière", "за"}},
    {"during", Kind::Other, {"during", "während", "tijdens", "pendant", "~during"}},
    {"until", Kind::Other, {"until till", "bis", "tot", "jusqu'à jusque jusqu'", "до"}},
    {"since", Kind::Other, {"since", "seit", "sinds", "depuis", "~since"}},
    {"around", Kind::Other, {"around", "um", "rond om", "autour", "вокруг"}},
    // Conjunctions and common adverbs.
    {"and", Kind::Other, {"and", "und", "en", "et", "и а"}},
    {"or", Kind::Other, {"or", "oder", "of", "ou", "или"}},
    {"but", Kind::Other, {"but", "aber sondern", "maar", "mais", "но"}},
    {"because", Kind::Other, {"because", "weil denn", "omdat want", "parce car", "потому"}},
    {"if", Kind::Other, {"if", "wenn ob falls", "als indien", "si", "если ли"}},
    {"as", Kind::Other, {"as", "als", "zoals", "comme", "как"}},
    {"than", Kind::Other, {"than", "~als", "dan", "~que", "чем"}},
    {"so", Kind::Other, {"so", "so also", "zo dus", "donc ainsi", "так"}},
    {"also", Kind::Other, {"also too", "auch", "ook", "aussi", "тоже также"}},
    {"not", Kind::Other, {"not", "nicht", "niet", "pas", "не"}},
    {"very", Kind::Other, {"very", "sehr", "zeer heel erg", "très", "очень"}},
    {"too", Kind::Other, {"~too", "~zu", "~te", "trop", "слишком"}},
    {"more", Kind::Other, {"more", "mehr", "meer", "plus", "больше более"}},
    {"much", Kind::Other, {"much many", "viel viele vielen", "veel", "beaucoup", "много"}},
    {"here", Kind::Other, {"here", "hier", "hier", "ici", "здесь тут"}},
    {"there", Kind::Other, {"there", "da dort", "daar er", "là y", "там"}},
    {"now", Kind::Other, {"now", "jetzt nun", "nu", "maintenant", "сейчас теперь"}},
    {"always", Kind::Other, {"always", "immer", "altijd", "toujours", "всегда"}},
    {"never", Kind::Other, {"never", "nie niemals", "nooit", "jamais", "никогда"}},
    {"often", Kind::Other, {"often", "oft", "vaak", "souvent", "часто"}},
    {"still", Kind::Other, {"still", "noch", "nog", "encore", "ещё еще"}},
    {"already", Kind::Other, {"already", "schon bereits", "al", "déjà", "уже"}},
    {"only", Kind::Other, {"only", "nur", "alleen slechts", "seulement", "только"}},
    // "To be", "to have", the modal verbs.
    {"be", Kind::Verb, {"be", "~sein", "~zijn", "être", "быть"}},
    {"am", Kind::Verb, {"am", "bin", "ben", "suis", "~am"}},
    {"is", Kind::Verb, {"is 's", "ist", "is", "est", "есть"}},
    {"are (you)", Kind::Verb, {"~are", "bist", "bent", "es", "~are"}},
    {"are", Kind::Verb, {"are 're", "sind seid", "~zijn", "sont sommes êtes", "~are"}},
    {"was", Kind::Verb, {"was", "war warst", "was", "était étais", "был была было"}},
    {"were", Kind::Verb, {"were", "waren wart", "waren", "étaient étions étiez", "были"}},
    {"been", Kind::Verb, {"been", "gewesen", "geweest", "été", "~been"}},
    {"have", Kind::Verb, {"have 've", "haben habe", "hebben heb", "ai avons avez ont avoir", "~have"}},
    {"has", Kind::Verb, {"has", "hat hast", "heeft hebt", "a as", "~has"}},
    {"had", Kind::Verb, {"had 'd", "hatte hatten hattest gehabt", "had hadden gehad", "avait avais avaient eu", "~had"}},
    {"will", Kind::Verb, {"will 'll", "wird werde wirst werden", "zal zult zullen", "~va", "буду будет будем будете будут будешь"}},
    {"would", Kind::Verb, {"would", "würde würden", "zou zouden", "~serait", "бы"}},
    {"can", Kind::Verb, {"can", "kann kannst können könnt", "kan kun kunt kunnen", "peux peut pouvons pouvez peuvent pouvoir", "могу может можем можете могут можешь мочь"}},
    {"could", Kind::Verb, {"could", "konnte konnten könnte könnten", "kon konden", "pouvait pourrait", "мог могла могли"}},
    {"must", Kind::Verb, {"must", "muss musst müssen müsst", "moet moeten", "dois doit devons devez doivent devoir", "должен должна должно должны"}},
    {"should", Kind::Verb, {"should", "soll sollst sollen sollte sollten", "~zou_moeten", "devrait", "~should"}},
    {"may", Kind::Verb, {"may", "darf darfst dürfen", "mag mogen", "~peut", "можно"}},
    {"want", Kind::Verb, {"want wants wanted", "will willst wollen wollt wollte", "wil wilt willen wilde", "veux veut voulons voulez veulent vouloir", "хочу хочет хотим хотите хотят хочешь хотеть"}},
    {"like", Kind::Verb, {"~like", "mag magst mögen möchte möchten", "~houden_van", "~aime", "~like"}},
    {"don't", Kind::Other, {"~don't", "~nicht", "~niet", "~ne_pas", "~не"}},
    {"do", Kind::Drop, {"- do does did don't doesn't didn't", "~-", "~-", "~-", "~-"}},
    // A few irregular verbs the stemmers do not take back to the dictionary's form.
    {"go", Kind::Verb, {"go goes going gone", "gehen gehe gehst geht", "gaan ga gaat", "aller vais vas va allons allez vont", "иду идёт идет идём идем идёте идете идут идёшь идешь"}},
    {"went", Kind::Verb, {"went", "ging gingen", "ging gingen", "allait allé allée", "шёл шел шла шли"}},
    {"come", Kind::Verb, {"come comes came coming", "kommen komme kommst kommt kam kamen", "komen kom komt kwam kwamen", "venir viens vient venons venez viennent venu", "~come"}},
    {"do (verb)", Kind::Verb, {"~do", "tun tue tut tat", "doen doe doet deed", "faire fais fait faisons faites font", "делаю делает делать"}},
    {"see", Kind::Verb, {"see sees saw seen", "sehen sehe siehst sieht sah", "zien zie ziet zag", "voir vois voit voyons voyez voient vu", "вижу видит видеть"}},
    {"know", Kind::Verb, {"know knows knew known", "wissen weiß weißt wusste", "weten weet wist", "savoir sais sait savons savez savent su", "знаю знает знать"}},
    {"give", Kind::Verb, {"give gives gave given", "geben gebe gibst gibt gab", "geven geef geeft gaf", "donner", "~give"}},
    {"take", Kind::Verb, {"take takes took taken", "nehmen nehme nimmst nimmt nahm", "nemen neem neemt nam", "prendre prends prend prenons prenez prennent pris", "~take"}},
    {"eat", Kind::Verb, {"eat eats ate eaten", "essen esse isst aß", "eten eet at", "manger mange manges mangeons mangez mangent", "ем ест едим едите едят ешь"}},
    {"say", Kind::Verb, {"say says said", "sagen sage sagt sagte", "zeggen zeg zegt zei", "dire dis dit disons dites disent", "~say"}},
};

// byForm[l] maps a form in language l to its row, and byKey maps a row key to its row. The
// string_views point into the string literals of Rows, so they stay valid for the whole program.
struct Index {
    std::array<std::unordered_map<std::string_view, int>, Languages> byForm;
    std::unordered_map<std::string_view, int> byKey;

    // Fills both maps in row order, so emplace, which never overwrites, leaves each form with its
    // earliest row.
    Index() {
        for (int r = 0; r < static_cast<int>(std::size(Rows)); ++r) {
            byKey.emplace(Rows[r].key, r);
            for (size_t l = 0; l < Languages; ++l) {
                std::string_view forms = Rows[r].forms[l];
                bool first = true;
                // Walks the space-separated list one form at a time until the view is used up.
                while (!forms.empty()) {
                    const size_t space = forms.find(' ');
                    const std::string_view form = forms.substr(0, space);
                    // With no space left, the whole remainder was the last form and is removed;
                    // otherwise the form and its space go. Two spaces in a row yield an empty
                    // form, which the check below skips.
                    forms.remove_prefix(space == std::string_view::npos ? forms.size() : space + 1);
                    // Only the first form of a list can be written-only; a "~" later in the list
                    // would be indexed with the tilde as part of the form.
                    const bool writtenOnly = first && !form.empty() && form.front() == '~';
                    first = false;
                    // "-" marks a form the language does not have, so it is never a lookup key.
                    if (!form.empty() && !writtenOnly && form != "-")
                        byForm[l].emplace(form, r); // the earlier row keeps a shared form
                }
            }
        }
    }
};

// A function-local static is built on the first call, and C++ makes that initialisation happen
// once even when several threads call it together.
const Index& index() {
    static const Index built;
    return built;
}

// Gives -1 for any code not in Codes, which Find and Render both answer with an empty result.
int languageOf(std::string_view code) {
    for (size_t l = 0; l < Languages; ++l)
        if (Codes[l] == code)
            return static_cast<int>(l);
    // Unknown language: callers treat a negative index as "no meaning".
    return -1;
}

// A negative row gives the default Meaning (row -1, kind Other), which Found() reports as not
// found.
GlossWords::Meaning meaningOf(int row) {
    return row < 0 ? GlossWords::Meaning{} : GlossWords::Meaning{row, Rows[row].kind};
}

// Null key or unknown key: the meaning passed in comes back, so a word without the other reading
// keeps its own.
GlossWords::Meaning byKey(const char* key, const GlossWords::Meaning& otherwise) {
    if (key == nullptr)
        return otherwise;
    // The key is a C string from Rows; find turns it into a string_view, so the lookup compares
    // contents, not pointers.
    const auto found = index().byKey.find(key);
    return found == index().byKey.end() ? otherwise : meaningOf(found->second);
}

} // namespace

// The word is matched byte for byte with no case folding, so callers must lower-case it first. The
// English "I" row lists both "I" and "i" for this reason.
GlossWords::Meaning GlossWords::Find(std::string_view language, std::string_view word) {
    const int l = languageOf(language);
    if (l < 0)
        return {};
    // A form missing from this language's map, a written-only form or "-" all give the default
    // Meaning.
    const auto found = index().byForm[l].find(word);
    return found == index().byForm[l].end() ? Meaning{} : meaningOf(found->second);
}

// Only the first form is written: "~" is stripped, "-" gives an empty string, and "_" becomes a
// space. For example, "of the" into English is "~of_the" and renders as "of the". An unknown
// target or a not-found meaning also gives an empty string, which callers cannot tell apart from a
// dropped word.
std::string GlossWords::Render(const Meaning& meaning, std::string_view target) {
    const int l = languageOf(target);
    if (l < 0 || !meaning.Found())
        return {};
    std::string_view form = Rows[meaning.row].forms[l];
    // With a single form, find returns npos and substr keeps the whole list.
    form = form.substr(0, form.find(' '));
    if (!form.empty() && form.front() == '~')
        form.remove_prefix(1);
    // Also reached for "~-", the non-English forms of the "do" row, which render as nothing once
    // the tilde is gone.
    if (form == "-")
        return {};
    std::string out(form);
    for (char& c : out)
        if (c == '_')
            c = ' ';
    return out;
}

// Example: German "das" is found in the "the" row (Article). Its beforeVerb key "that" leads to
// the "that" row (Other), which renders into English as "that".
GlossWords::Meaning GlossWords::BeforeVerb(const Meaning& meaning) {
    // A not-found meaning is returned as is, because indexing Rows with row -1 would be out of
    // range.
    return meaning.Found() ? byKey(Rows[meaning.row].beforeVerb, meaning) : meaning;
}

// Takes a Meaning that may already have gone through BeforeVerb, so the two readings can be
// applied one after the other to the same word.
GlossWords::Meaning GlossWords::AfterSubject(const Meaning& meaning) {
    return meaning.Found() ? byKey(Rows[meaning.row].afterSubject, meaning) : meaning;
}

} // namespace pvservice
