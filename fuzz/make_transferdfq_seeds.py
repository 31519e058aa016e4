#!/usr/bin/python3
# Makes the seeds of the transferdfq target: the worked example with date and
# time, two characteristics in one value line, characteristics without value
# lines, and a value that is no number.
import os

SEEDS = {
    "example.dfq": b"K1022 Lieferant\r\nK1053 A-17\r\nK1061 Kunde\r\nK2001/1 10\r\nK2002/1 Bohrung\r\n"
                   b"K2101/1 10.0\r\nK2110/1 9.9\r\nK2111/1 10.2\r\nK8500/1 2\r\n"
                   b"10.01\x140\r\n10.02\x140\r\n10.03\x140\x1412.03.2015/08:15:00\x140\x140\r\n",
    "two_fields.dfq": b"K2001/1 A\r\nK2101/1 10\r\nK2110/1 9.5\r\nK2001/2 B\r\nK2101/2 20\r\n1\x0f2\r\n",
    "no_values.dfq": b"K2001/1 A\r\nK2002/1 Laenge\r\nK2001/2 B\r\n",
    "not_a_number.dfq": b"K2001/1 A\r\n1.5\r\nabc\r\n",
}

folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "transferdfq")
os.makedirs(folder, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
