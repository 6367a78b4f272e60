// Text comparison used by the journal and typed commands.
#pragma once

// True when both texts are equal byte for byte (case counts); a null
// pointer counts as an empty text.
bool same_string(const char* a, const char* b);
