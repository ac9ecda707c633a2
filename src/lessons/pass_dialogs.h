#pragma once

// The rules of the dialogs that lead the pupil into the lesson: which characters a name may
// hold, how a typed name is tidied, and the names of the topics. Texts are Windows-1251.

#include <string>
#include <string_view>

namespace vertunya {

// A name is typed in Russian letters only: backspace, blank, comma and the codes C0..FF
// (А..Я, а..я). Ё and ё (A8, B8) are not among them.
bool IsAcceptedNameCharacter(unsigned char code);

// True when every character of the text is accepted: what a paste, a drop or an input
// method puts into a name field is held to the same rule as a typed key.
bool IsAcceptedNameText(std::string_view text);

// The text without the characters of codes 0..32 at both ends.
std::string TrimBlanks(std::string_view text);

// True when nothing but blanks is left of the field.
bool IsBlankName(std::string_view text);

// Blanks at both ends removed, at most 20 characters kept, a small first letter made capital.
std::string TidyNamePart(std::string_view text);

// A blank, the surname, a blank and the first name, as the windows greet the pupil.
std::string MakePupilName(std::string_view surname, std::string_view first_name);

// The names of the topics 1..5; empty for any other number.
std::string TopicNameOf(int topic_number);

}  // namespace vertunya
