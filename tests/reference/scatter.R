# Scattergram: the pairs used (both values in their valid range), their ranges, Pearson's r,
# r squared and the least-squares line of Y on X (lm). Run from the repository root:
#   Rscript tests/reference/scatter.R
source("tests/reference/fixture.R")
area <- "scatter"

runCase <- function(name, m, xCol, xRange, yCol, yRange) {
  back <- writeData(m, casePath(area, name, "dat"))
  x <- markMissing(back[, xCol], xRange[1], xRange[2])
  y <- markMissing(back[, yCol], yRange[1], yRange[2])
  ok <- !is.na(x) & !is.na(y)
  x <- x[ok]
  y <- y[ok]
  fit <- lm(y ~ x)
  f <- newFixture()
  put(f, "input.values_per_row", ncol(back))
  put(f, "input.x.column", xCol)
  put(f, "input.x.low", xRange[1])
  put(f, "input.x.high", xRange[2])
  put(f, "input.y.column", yCol)
  put(f, "input.y.low", yRange[1])
  put(f, "input.y.high", yRange[2])
  put(f, "rows.read", nrow(back))
  put(f, "pairs.n", length(x))
  put(f, "pairs.missing", nrow(back) - length(x))
  put(f, "x.min", min(x))
  put(f, "x.max", max(x))
  put(f, "y.min", min(y))
  put(f, "y.max", max(y))
  put(f, "r", cor(x, y))
  put(f, "r2", cor(x, y)^2)
  put(f, "intercept", unname(coef(fit)[1]))
  put(f, "slope", unname(coef(fit)[2]))
  writeFixture(f, casePath(area, name, "expected"))
}

# Study hours against a score: 60 rows of id, hours (0..40 valid, -9 missing) and score
# (0..100 valid, 999 missing), a few points sharing a cell.
set.seed(19)
n <- 60
hours <- round(runif(n, 2, 38), 1)
score <- round(30 + 1.4 * hours + rnorm(n, 0, 8), 0)
hours[c(4, 17, 33)] <- -9
score[c(9, 41)] <- 999
hours[50:53] <- 20
score[50:53] <- 58
runCase("study", cbind(seq_len(n), hours, score), 2, c(0, 40), 3, c(0, 100))

# Values with a common level of a million and a falling line: the spread is in the last
# digits, as a line fitted about the means keeps it.
set.seed(7)
x <- round(1e6 + runif(25, 0, 10), 2)
y <- round(5e5 - 3 * (x - 1e6) + rnorm(25, 0, 2), 2)
runCase("offset", cbind(x, y), 1, c(-1e9, 1e9), 2, c(-1e9, 1e9))
