/*
 * Gives access to the relative-time phrase tables, one per language.
 */
#pragma once

#include "foundation/DateTimeFormatStrings.h"

class LanguageFormatStrings {
public:
    static const DateTimeFormatStrings& English();
    static const DateTimeFormatStrings& Vietnamese();
};
