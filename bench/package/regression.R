# The hierarchical regression of column 1 on columns 2-21 in three steps (7, 6 and 7
# variables): the three nested models and their comparison.
args <- commandArgs(TRUE)
d <- scan(args[1], what = rep(list(0), 21), quiet = TRUE)
names(d) <- c("y", paste0("x", 1:20))
d <- as.data.frame(d)
m1 <- lm(y ~ x1 + x2 + x3 + x4 + x5 + x6 + x7, data = d)
m2 <- update(m1, . ~ . + x8 + x9 + x10 + x11 + x12 + x13)
m3 <- update(m2, . ~ . + x14 + x15 + x16 + x17 + x18 + x19 + x20)
print(anova(m1, m2, m3))
print(summary(m3))
