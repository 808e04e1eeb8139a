# The start flow, its detector and the start page live in the application library.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroApp QiroAppTestDoubles)
