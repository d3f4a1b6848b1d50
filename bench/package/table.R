# The 4 x 3 table of columns 1 and 2 of a file of 10 values a row, as R is asked for it: scan
# (the other columns passed over) and table.
args <- commandArgs(TRUE)
d <- scan(args[1], what = c(list(0, 0), rep(list(NULL), 8)), quiet = TRUE)
print(table(d[[1]], d[[2]]))
