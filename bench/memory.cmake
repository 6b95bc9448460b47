if(TARGET engine_sdl AND TARGET match3_sim)
    # A program that prints its figures: resident memory over 20 levels played in one process.
    add_executable(bench_level_memory ${CMAKE_CURRENT_SOURCE_DIR}/level_memory.cpp)
    m3_target_settings(bench_level_memory)
    target_link_libraries(bench_level_memory PRIVATE engine_sdl game match3_sim)
    target_compile_definitions(bench_level_memory PRIVATE M3_ASSET_DIR="${M3_ASSET_DIR}"
        M3_REPLAY_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/replays")
    if(TARGET m3_assets)
        add_dependencies(bench_level_memory m3_assets)
    endif()
endif()
