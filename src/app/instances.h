#pragma once
// Every single instance of the game dropped, in an order that frees what holds nodes, sources or
// callbacks before the engine and the engine before its frame loop: the next request makes each anew.
// Tests start each case this way; benchmarks and tools that play several games in one process too.
void ResetAllInstances();
