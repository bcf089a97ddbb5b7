#pragma once
// The requests to stop that reach the program from outside. On Linux: SIGINT and SIGTERM (Ctrl+C
// in the terminal, kill, a logout), and SIGHUP (the terminal closed), taken as SIGTERM. On
// Windows: the console's Ctrl+C and Ctrl+Break, taken as SIGINT, and the console window closed,
// the logoff and the shutdown, taken as SIGTERM.

namespace platform {

// From now on every request calls `receber` with SIGINT or SIGTERM (<csignal>'s numbers), on a
// thread of the system's or of its own, never the program's main thread and never inside a
// signal handler: it may take locks and post events, and must return soon. One call per
// process, first thing in main, before any thread starts.
//
// Linux: the three signals are blocked in every thread born afterwards and taken by one thread
// with sigwait, so no library's handler runs (the database client's would shut every attachment
// down) and no engine call is interrupted.
// Windows: after a close, logoff or shutdown the system ends the process as soon as its handler
// returns, so the handler waits there for the program to end by itself, within the system's own
// bound (a few seconds).
void ReceberPedidosDeParada(void (*receber)(int sinal));

}  // namespace platform
