# The browser build's libraries. Debian's emscripten cannot download ports, and its toolchain hides
# the host's packages, so Bullet is compiled here from Debian's own source package (scripts/web
# fetches it) and the header-only JSON library is reached through a folder that holds only it.

set(SPELLRAIL_BULLET_SOURCE "" CACHE PATH "Bullet's source tree (apt-get source bullet)")
if(NOT EXISTS "${SPELLRAIL_BULLET_SOURCE}/src/btBulletDynamicsCommon.h")
  message(FATAL_ERROR "no Bullet source at '${SPELLRAIL_BULLET_SOURCE}': build the page with scripts/web build")
endif()
# The three libraries the engine uses, built as Debian builds its single-precision ones.
set(BULLET_INCLUDE_DIRS ${SPELLRAIL_BULLET_SOURCE}/src)
file(GLOB_RECURSE BULLET_SOURCES ${BULLET_INCLUDE_DIRS}/LinearMath/*.cpp ${BULLET_INCLUDE_DIRS}/BulletCollision/*.cpp
     ${BULLET_INCLUDE_DIRS}/BulletDynamics/*.cpp)
# Parts the engine never uses (multi-bodies, MLCP solvers, vehicles, characters, GImpact meshes):
# a fifth of Bullet's compile time saved.
list(FILTER BULLET_SOURCES EXCLUDE REGEX "/(Featherstone|MLCPSolvers|Vehicle|Character|Gimpact)/")
add_library(spellrail_bullet STATIC ${BULLET_SOURCES})
target_include_directories(spellrail_bullet SYSTEM PUBLIC ${BULLET_INCLUDE_DIRS})
target_compile_definitions(spellrail_bullet PRIVATE SKIP_SOFT_BODY_MULTI_BODY_DYNAMICS_WORLD)
# Someone else's code: its warnings are not ours to fix.
target_compile_options(spellrail_bullet PRIVATE -w)
add_library(Bullet::Bullet ALIAS spellrail_bullet)

set(JSON_HEADERS ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${JSON_HEADERS})
file(CREATE_LINK /usr/include/nlohmann ${JSON_HEADERS}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${JSON_HEADERS}
                                                               INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${JSON_HEADERS})

# What this emscripten's libc++ lacks of C++20. Its coroutines live under std::experimental, which
# clang 14 accepts with a warning.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The code is kept clean of g++'s warnings; clang's -Wall adds this one, which the game's tweeners'
# Start overloads set off on purpose.
add_compile_options(-Wno-overloaded-virtual)

# Errors are exceptions throughout the engine and the game; emscripten turns them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
