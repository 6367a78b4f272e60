// The Lua 5.4 yardstick of the script benchmarks: one Lua state holding the
// same programs written in Lua, so each run prints our figure beside Lua's.
// Only the benchmarks link Lua.
#pragma once

#include <lua.hpp>

#include <string>

namespace bench {

class lua_program {
public:
    // Runs `chunk` once (it defines global functions); `ok()` tells whether
    // it compiled and ran.
    explicit lua_program(const char* chunk) : state_(luaL_newstate())
    {
        luaL_openlibs(state_);
        ok_ = luaL_dostring(state_, chunk) == LUA_OK;
        if (!ok_)
            error_ = lua_tostring(state_, -1);
    }
    ~lua_program() { lua_close(state_); }
    lua_program(const lua_program&) = delete;
    lua_program& operator=(const lua_program&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    // A C function callable from the chunk's functions as a global.
    void define(const char* name, lua_CFunction fn)
    {
        lua_pushcfunction(state_, fn);
        lua_setglobal(state_, name);
    }

    // Calls global function `name` with one integer argument; its first
    // result as an integer (0 on a Lua error, which also clears ok()).
    lua_Integer call(const char* name, lua_Integer arg = 0)
    {
        lua_getglobal(state_, name);
        lua_pushinteger(state_, arg);
        if (lua_pcall(state_, 1, 1, 0) != LUA_OK) {
            ok_ = false;
            error_ = lua_tostring(state_, -1);
            lua_pop(state_, 1);
            return 0;
        }
        lua_Integer r = lua_tointeger(state_, -1);
        lua_pop(state_, 1);
        return r;
    }

private:
    lua_State* state_;
    bool ok_ = false;
    std::string error_;
};

} // namespace bench
