#pragma once

// Small operations on Windows-1251 text: trimming, prefix tests, joining, numbers.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vertunya {

// Drops every leading character whose code is 0 to 32; trailing characters stay.
std::string_view TrimLeading(std::string_view text);

// The number of leading characters that TrimLeading drops.
std::size_t LeadingBlankCount(std::string_view text);

// Byte-exact, case-sensitive prefix test.
bool StartsWith(std::string_view text, std::string_view prefix);

// Joins pieces of text without any separator.
std::string Join(std::initializer_list<std::string_view> pieces);

// Decimal, no leading zeros, a minus for negative numbers.
std::string IntToText(long long value);

// A key that puts Windows-1251 names in Russian alphabetical order, letter case aside: the
// code page has the letters in order but for Ё, which belongs right after Е.
std::vector<int> RussianSortKey(std::string_view text);

}  // namespace vertunya
