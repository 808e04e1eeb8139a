# The palette model and the search library live in the application library.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp QiroAppTestDoubles)
