# The analysis of variance of design GSW (G groups, S subjects in each, W occasions; one value
# a line in design order, the last letter fastest) with the subjects' strata.
args <- commandArgs(TRUE)
G <- as.integer(args[2]); S <- as.integer(args[3]); W <- as.integer(args[4])
y <- scan(args[1], quiet = TRUE)
g <- gl(G, S * W)
s <- gl(G * S, W)
w <- gl(W, 1, G * S * W)
print(summary(aov(y ~ g * w + Error(s / w))))
