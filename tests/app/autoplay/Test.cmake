# The built-in player's tests drive the player library; the run tests also start the executables.
target_link_libraries(${target} PRIVATE spellrail_autoplay)
add_dependencies(${target} spellrail spellrail-save)
