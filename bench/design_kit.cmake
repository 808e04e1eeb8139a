# The kit's marks and controls need the design module and a GUI application.
target_link_libraries(${QIRO_BENCH_TARGET} PRIVATE QiroDesign Qt6::Gui Qt6::Quick)
