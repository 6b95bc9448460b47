m3_benchmark(bench_loop ${CMAKE_CURRENT_SOURCE_DIR}/loop_bench.cpp game)
target_compile_definitions(bench_loop PRIVATE M3_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
