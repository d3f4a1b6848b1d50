# The mean and SD of each column of a file of 10 values a row.
args <- commandArgs(TRUE)
d <- scan(args[1], what = rep(list(0), 10), quiet = TRUE)
print(rbind(mean = sapply(d, mean), sd = sapply(d, sd)))
