// Writing one scenario-data field into a definition record. Each setter
// takes the value (or text), the field code (the keyword's row, see
// script/scen_keywords.h) and the definition number, and gives false when the
// code is not one of its record's fields or a number or element lies outside
// its table; nothing is written then.
#pragma once

#include <cstdint>

bool set_creature_value(int16_t value, int16_t code, int number);
bool set_creature_array(int16_t value, int16_t code, int number, int element);
bool set_creature_string(const char* text, int16_t code, int number);
bool set_floor_value(int16_t value, int16_t code, int number);
bool set_floor_name(const char* text, int16_t code, int number);
bool set_terrain_value(int16_t value, int16_t code, int number);
bool set_terrain_name(const char* text, int16_t code, int number);
bool set_item_value(int16_t value, int16_t code, int number);
bool set_item_array(int16_t value, int16_t code, int number, int element);
bool set_item_name(const char* text, int16_t code, int number);
bool set_object_value(int16_t value, int16_t code, int number);
bool set_object_string(const char* text, int16_t code, int number);
bool set_ability_value(int16_t value, int16_t code, int number);
bool set_ability_node(int16_t value, int16_t code, int number, int element);
bool set_ability_name(const char* text, int16_t code, int number);
bool set_sfx_value(int16_t value, int16_t code, int number);
bool set_sfx_name(const char* text, int16_t code, int number);
bool set_projectile_value(int16_t value, int16_t code, int number);
bool set_projectile_name(const char* text, int16_t code, int number);
bool set_template_value(int16_t value, int16_t code, int number);
bool set_template_array(int16_t value, int16_t code, int number, int element);
bool set_template_name(const char* text, int16_t code, int number);
