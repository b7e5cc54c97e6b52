#!/usr/bin/env python3
# Reads a workbook back as a spreadsheet program would (openpyxl) and prints
# one line per cell of its first sheet: coordinate, kind ("n" number, "d"
# date, "s" text), value (dates as yyyy-mm-dd) and number format, tab
# separated. The export tests compare these lines.
import sys

import openpyxl

folha = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
print("linhas\t%d" % folha.max_row)
for linha in folha.iter_rows():
    for c in linha:
        if c.value is None:
            continue
        if c.is_date:
            tipo, valor = "d", c.value.date().isoformat()
        elif isinstance(c.value, (int, float)):
            tipo, valor = "n", repr(float(c.value))
        else:
            tipo, valor = "s", c.value
        print("%s\t%s\t%s\t%s" % (c.coordinate, tipo, valor, c.number_format))
