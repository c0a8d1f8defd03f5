#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// How every wrapped text of the program is broken into lines: at the break
// opportunities of the Unicode line-breaking rules, and as Japanese is set:
// no line begins with closing punctuation, a small kana, the prolonged-sound
// mark or an iteration mark (。、」』）・ゃゅょっー々…), and no line ends with
// an opening bracket (「『（…). A line that would end a character or two past
// a comma or a full stop ends at it. A word too long for its line is broken
// between characters, still by those rules.
//
// A paragraph whose last line would hold only one or two characters besides
// its closing punctuation (or one word of a spaced text) is set a little narrower, when that gives the last
// line more company without adding a line; it never gets wider than asked.
//
// Short texts (centred lines, captions, buttons) may be set by phrases: in
// Japanese a line then ends only between phrases where a phrase fits on the
// line ("カレンダーへの／アクセスを／許可する", never "許可す／る"), and
// between characters only where one phrase is wider than the line. A phrase
// is a run of content characters with the kana that follow and close it
// (okurigana, particles): it ends where kana meet a kanji or a katakana word,
// after punctuation, before an opening bracket; the kana of a compound
// (進み方, 読み方) and a polite お or ご stay with their word. A phrase too
// wide for its line parts after a particle inside a long run of kana
// ("ひとつの／ことに、"), else between characters keeping at least three on
// the next line, so that no line holds only a particle or an ending.
//
// In a text spaced into words a separator between blanks (" · ", " — ")
// ends its line, unless the word before it fills the line alone.
namespace LineBreaker {

enum class Breaks {
    anywhere, // wherever the rules of Japanese setting allow
    phrases,  // between phrases where they fit, else as above
};

// One line of a paragraph: where it starts and how many UTF-16 units it
// holds, without the blanks around a break, and how wide it is set.
struct Line
{
    qsizetype start = 0;
    qsizetype length = 0;
    double width = 0;

    bool operator==(const Line &) const = default;
};

// The lines of one paragraph (a text without line feeds) set in `font` at
// most `width` wide (a line holding one unbreakable piece may be wider).
// An empty or blank paragraph has no lines.
QList<Line> wrap(const QString &paragraph, const QFont &font, double width, Breaks breaks = Breaks::anywhere);

// The lines of a text as drawn: its own line feeds kept, an empty line kept
// as an empty line, every paragraph wrapped as above; each line without the
// blanks at its ends.
QStringList lines(const QString &text, const QFont &font, double width, Breaks breaks = Breaks::anywhere);

// How wide the widest piece of a text is that no rule lets a line break
// inside (a word; in Japanese a character with what clings to it).
double widestPiece(const QString &text, const QFont &font);
// How wide the widest phrase of a text is (a word in a spaced text): the
// width at which a text set by phrases needs to break none inside.
double widestPhrase(const QString &text, const QFont &font);

} // namespace LineBreaker
