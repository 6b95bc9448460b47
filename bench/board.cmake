m3_benchmark(bench_board ${CMAKE_CURRENT_SOURCE_DIR}/board_bench.cpp game)
