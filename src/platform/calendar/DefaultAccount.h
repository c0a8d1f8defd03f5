#pragma once

#include <QString>

// The calendar account the program makes when it is given access and has no
// account yet: a folder holding one calendar and one list. They are named
// apart ("Quillmere" and "Quillmere tasks"), because programs that read an
// account's calendars and lists alike (todoman over the account folder)
// know each collection by its name.
namespace DefaultAccount {

// Makes the calendar and the list in the account folder `account`; false
// (with why, when asked) where a folder or a name cannot be written.
bool make(const QString &account, QString *error = nullptr);

// An earlier build named its list as its calendar. Names that list by a name
// of its own where it is still as that build made it: the list folder of
// `account`, holding exactly the name it wrote. Nothing else is touched.
void nameEarlierList(const QString &account);

} // namespace DefaultAccount
