/*
 * Supplies fixed lists of short suggestions, their labels and numerals, each computed once per
 * interface language and kept in function-local static arrays. It also gives a day-based starting
 * index so that the first item shown moves forward one place each day. A caller asks for a list,
 * then passes its size to start() to pick where to begin.
 */
#include "stores/Totonoe.h"

#include "core/L.h"
#include "stores/DayMath.h"

#include <algorithm>

namespace Totonoe {

namespace {
// Passes each key through L, in the order given. The result has as many entries as there are keys.
QStringList lookedUp(std::initializer_list<const char *> keys)
{
    QStringList out;
    for (const char *key : keys)
        out << L(QString::fromUtf8(key));
    return out;
}

// The list in the interface language, looked up once per language (still
// pictures draw both languages in one run).
const QStringList &inLanguage(QStringList (&lists)[2], std::initializer_list<const char *> keys)
{
    // Slot 0 holds the Japanese list and slot 1 the other one. Each slot is filled the first time
    // it is asked for under its language, and never again while it is non-empty. This is why
    // switching languages mid-run does not return a stale list.
    QStringList &list = lists[Lang::isJapanese() ? 0 : 1];
    if (list.isEmpty())
        list = lookedUp(keys);
    return list;
}
} // namespace

const QStringList &labels()
{
    static QStringList lists[2];
    return inLanguage(lists, {"抱えているもの", "身のまわり", "自分"});
}

const QStringList &numerals()
{
    static QStringList lists[2];
    return inLanguage(lists, {"一", "二", "三"});
}

const QStringList &surroundings()
{
    static QStringList lists[2];
    return inLanguage(lists, {
                                 "机の上を、ひとつ整える",
                                 "床や棚を、ひと拭きする",
                                 "鞄の中を整える",
                                 "玄関を、少し掃く",
                                 "使っていないものを、ひとつ手放す",
                                 "壊れたままのものを、ひとつ直すか、手放す",
                                 "植物や道具の手入れをする",
                                 "冷蔵庫の中を、ひと区画だけ整える",
                                 "スマホやパソコンの、要らないものを少し片づける",
                                 "いつも使う場所を、少し気持ちよくする",
                             });
}

const QStringList &oneself()
{
    static QStringList lists[2];
    return inLanguage(lists, {
                                 "少し休む",
                                 "湯につかる",
                                 "散歩する",
                                 "早めに眠る",
                                 "好きなお茶を、ゆっくり飲む",
                                 "窓を開けて、深く息をする",
                                 "何もしない時間を、少しとる",
                                 "爪を切り、髪を整える",
                             });
}

int start(int count, const QDateTime &on, const QTimeZone &zone)
{
    const QDate date = DayMath::dateIn(on, zone);
    // An invalid date (for example from an invalid on) counts as the first day of the year.
    const int ordinal = date.isValid() ? date.dayOfYear() : 1;
    // Day 45 with 10 items gives 45 % 10 = 5. A count of 0 is treated as 1, so the result is 0 and
    // there is no division by zero.
    return ordinal % std::max(count, 1);
}

} // namespace Totonoe
