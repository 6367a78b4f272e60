/*
 * Compares two texts byte for byte, treating a null pointer as empty.
 */
#include "world/text_compare.h"

#include <cstring>

bool same_string(const char* a, const char* b)
{
    return std::strcmp(a != nullptr ? a : "", b != nullptr ? b : "") == 0;
}
