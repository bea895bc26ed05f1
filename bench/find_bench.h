// The benchmark of finding a text in every area of a packet.
#pragma once

// "kestrel_bench --find-packet N": scans the benchmark's packet of N
// messages for a text none holds and prints the peak memory of the open
// packet ("open_kib=") and of the scan ("peak_rss_kib=").
int RunFindPacket(int messages);
