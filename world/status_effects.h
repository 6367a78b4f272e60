// Stats and status effects of characters: the stat query, the 30 status
// counters with their resistances and opposites, cures, and the upkeep each
// turn.
#pragma once

#include <cstdint>

struct char_record;

// The 30 status counters of a character (char_record::status), one row each:
// its name, its number, the damage type whose resistance shortens it (-1
// none; 7 is a single roll to shake it off) and the status that absorbs it
// (-1 none). Names say what the status does in the rules.
#define KELMOR_STATUS_TABLE(X)                                                   \
    X(status_poisoned, 0, 4, -1)          /* poison damage each turn */         \
    X(status_acid_burn, 1, 5, -1)         /* acid damage each turn */           \
    X(status_dissolving, 2, 5, -1)        /* heavier acid damage each turn */   \
    X(status_blessed, 3, -1, 4)           /* abilities strike harder */         \
    X(status_cursed, 4, 3, 3)             /* abilities strike weaker */         \
    X(status_shielded, 5, -1, 6)          /* takes 10 % less damage */          \
    X(status_vulnerable, 6, 3, 5)         /* takes 10 % more damage */          \
    X(status_hasted, 7, -1, 8)            /* bursts of speed */                 \
    X(status_sluggish, 8, 3, 7)           /* may lose its action points */      \
    X(status_warded, 9, -1, 10)           /* resists the elements */            \
    X(status_exposed, 10, 3, 9)           /* open to the elements */            \
    X(status_fear, 11, 7, -1)             /* flees, drops its target */         \
    X(status_silenced, 12, 7, -1)         /* drops its target, no summons */    \
    X(status_charmed, 13, 7, -1)          /* fights for the other side */       \
    X(status_dazed, 14, 7, -1)            /* loses a turn; any hit ends it */   \
    X(status_stunned, 15, 7, -1)          /* loses a turn */                    \
    X(status_ensnared, 16, 3, -1)         /* stops after a step, acts confused */ \
    X(status_regenerating, 17, -1, -1)    /* heals each turn */                 \
    X(status_spines, 18, -1, -1)          /* hurts who strikes it */            \
    X(status_reflecting, 19, -1, -1)      /* sends back half of some magic */   \
    X(status_empowered, 20, -1, -1)       /* 5 more action points a turn */     \
    X(status_held, 21, 3, -1)             /* held in place: cannot move */      \
    X(status_watchful, 22, -1, -1)        /* read by the creatures' AI */       \
    X(status_riposte_stance, 23, -1, -1)  /* ripostes more, resists more */     \
    X(status_light, 24, -1, -1)           /* lights a dark zone */              \
    X(status_disguised, 25, -1, -1)       /* a party member wears a disguise */ \
    X(status_marked, 26, -1, -1)                                                 \
    X(status_calm, 27, -1, -1)                                                   \
    X(status_resolute, 28, -1, -1)                                               \
    X(status_weary, 29, -1, -1)

#define KELMOR_STATUS_CONSTANT(name, number, resisted, opposed) constexpr int16_t name = number;
KELMOR_STATUS_TABLE(KELMOR_STATUS_CONSTANT)
#undef KELMOR_STATUS_CONSTANT

// A stat 0..99 of a character as the rules see it (0..70): the base value,
// the trait picks and the item bonuses. Stats outside 0..99 give 0. With
// base_only, the record's own value.
int16_t get_stat(const char_record& c, int stat, bool base_only = false);

// The damage type that resists status s (-1 none) and its opposed status
// (-1 none); s outside 0..29 gives -1.
int status_resisted_by(int s);
int status_opposed_by(int s);

// n > 0 inflicts status s (0..29) on the target for n turns, after the
// target's resistance and the opposed status; n < 0 shortens it.
void set_char_status(int target, int s, int n, bool show, bool ignore_resistance);

// The name of status s (text library 5) into out (512 bytes or more).
void status_name(int s, char* out);

// The counter of status s, 0 for a record that is not present or a bad index.
int16_t get_status(int target, int s);

// Lowers up to `count` harmful statuses by 8 turns each (with minor_only, only
// dazed, stunned, fear and charm).
void cure_creature(int target, int count, bool show, bool minor_only);

// The damage of a damage-over-time status: a share of maximum health, at least
// base plus a little and at most twice that.
int16_t status_damage_amount(int target, int percent, int base);

// The upkeep of one turn: summons timing out, lapsed item abilities,
// sluggishness, damage and healing over time, regeneration, cooldowns.
void process_creature_turn_statuses(int c);

// The lasting marks of statuses 17..25 kept in step with the statuses: a
// status that lasts gets its wandering mark when it has none; a mark whose
// statuses all ended is freed (the one-second tick).
void refresh_status_marks(int slot);
