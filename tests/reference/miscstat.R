# Miscellaneous statistics: descriptives, pairwise correlations, two-group and paired
# t-tests, frequencies. Run from the repository root: Rscript tests/reference/miscstat.R
source("tests/reference/fixture.R")
area <- "miscstat"

# Skewness and kurtosis in the adjusted Fisher-Pearson forms, with m_k = sum((x - mean)^k) / n:
#   skewness G1 = sqrt(n (n - 1)) / (n - 2) * m3 / m2^(3/2)
#   SE(G1)      = sqrt(6 n (n - 1) / ((n - 2) (n + 1) (n + 3)))
#   kurtosis G2 = (n - 1) / ((n - 2) (n - 3)) * ((n + 1) * (m4 / m2^2 - 3) + 6)
#   SE(G2)      = 2 SE(G1) sqrt((n^2 - 1) / ((n - 3) (n + 5)))
# G1 needs n >= 3, G2 needs n >= 4; a constant column has neither. The moments are taken of
# x - shift, where the shift is a value near the data, so that the deviations keep every
# digit; the mean is shift + mean(x - shift). Where the data were written with `decimals`
# decimals, x - shift is rounded to them: the differences are then those of the numbers as
# written in the file, not of their binary roundings (which, beside a shift of 1e8, differ
# from them in the eighth digit of the spread).
describe <- function(f, prefix, x, shift = 0, decimals = NA) {
  x <- x[!is.na(x)]
  n <- length(x)
  xs <- x - shift
  if (!is.na(decimals)) xs <- round(xs, decimals)
  if (any(xs + shift != x)) stop("shift not exact")
  dev <- xs - mean(xs)
  m2 <- mean(dev^2)
  m3 <- mean(dev^3)
  m4 <- mean(dev^4)
  g1 <- if (n >= 3 && m2 > 0) sqrt(n * (n - 1)) / (n - 2) * m3 / m2^1.5 else NA
  g2 <- NA
  if (n >= 4 && m2 > 0) g2 <- (n - 1) / ((n - 2) * (n - 3)) * ((n + 1) * (m4 / m2^2 - 3) + 6)
  seSkew <- if (n >= 3) sqrt(6 * n * (n - 1) / ((n - 2) * (n + 1) * (n + 3))) else NA
  seKurt <- if (n >= 4) 2 * seSkew * sqrt((n^2 - 1) / ((n - 3) * (n + 5))) else NA
  put(f, paste0(prefix, ".n"), n)
  put(f, paste0(prefix, ".mean"), if (n > 0) shift + mean(xs) else NA)
  put(f, paste0(prefix, ".sd"), if (n > 1) sd(xs) else NA)
  put(f, paste0(prefix, ".variance"), if (n > 1) var(xs) else NA)
  put(f, paste0(prefix, ".min"), if (n > 0) min(x) else NA)
  put(f, paste0(prefix, ".max"), if (n > 0) max(x) else NA)
  put(f, paste0(prefix, ".sum"), n * shift + sum(xs))
  put(f, paste0(prefix, ".skewness"), g1)
  put(f, paste0(prefix, ".skewness_se"), seSkew)
  put(f, paste0(prefix, ".kurtosis"), g2)
  put(f, paste0(prefix, ".kurtosis_se"), seKurt)
}

# ---- scores: group, pre score, post score, rating --------------------------------------
# Column 1 group (1 or 2, 18 and 12 rows), column 2 pre score (valid 0..100, -9 missing),
# column 3 post score (valid 0..100, 999 missing), column 4 rating (valid 1..5, 0 missing).
set.seed(20261222)
group <- c(rep(1, 18), rep(2, 12))
pre <- round(c(rnorm(18, 52, 9), rnorm(12, 60, 14)), 1)
pre[c(3, 11, 17)] <- pre[c(2, 10, 16)]  # ties
post <- round(pre + rnorm(30, 4, 5), 1)
rating <- c(3, 4, 4, 2, 5, 3, 3, 1, 4, 4, 2, 3, 5, 4, 3, 3, 2, 4,
            5, 4, 3, 4, 5, 5, 2, 4, 3, 1, 4, 5)
pre[c(5, 22, 27)] <- -9
post[c(8, 22)] <- 999
rating[c(14, 29)] <- 0
scores <- writeData(cbind(group, pre, post, rating), casePath(area, "scores", "dat"))

low <- c(pre = 0, post = 0, rating = 1)
high <- c(pre = 100, post = 100, rating = 5)
column <- c(group = 1, pre = 2, post = 3, rating = 4)
v <- list(group = scores[, 1],
          pre = markMissing(scores[, 2], low["pre"], high["pre"]),
          post = markMissing(scores[, 3], low["post"], high["post"]),
          rating = markMissing(scores[, 4], low["rating"], high["rating"]))

f <- newFixture()
put(f, "input.rows", nrow(scores))
put(f, "input.values_per_row", ncol(scores))
for (name in names(column)) put(f, paste0("input.column.", name), column[[name]])
for (name in names(low)) {
  put(f, paste0("input.missing.", name, ".low"), low[[name]])
  put(f, paste0("input.missing.", name, ".high"), high[[name]])
}

for (name in c("pre", "post", "rating")) {
  put(f, paste0("desc.", name, ".missing"), sum(is.na(v[[name]])))
  describe(f, paste0("desc.", name), v[[name]])
}

# Correlations with pairwise deletion: each pair uses the rows where both are valid;
# p is two-sided, from t = r sqrt((n - 2) / (1 - r^2)) on n - 2 df.
correlate <- function(f, key, x, y) {
  ok <- !is.na(x) & !is.na(y)
  n <- sum(ok)
  put(f, paste0(key, ".n"), n)
  # Undefined with fewer than three pairs or a constant variable on the pairs.
  if (n < 3 || sd(x[ok]) == 0 || sd(y[ok]) == 0) {
    r <- if (n >= 2 && sd(x[ok]) > 0 && sd(y[ok]) > 0) cor(x[ok], y[ok]) else NA
    put(f, paste0(key, ".r"), r)
    put(f, paste0(key, ".df"), if (n >= 2) n - 2 else NA)
    put(f, paste0(key, ".t"), NA)
    put(f, paste0(key, ".p"), NA)
    return(invisible(NULL))
  }
  ct <- cor.test(x[ok], y[ok])
  put(f, paste0(key, ".r"), unname(ct$estimate))
  put(f, paste0(key, ".df"), unname(ct$parameter))
  put(f, paste0(key, ".t"), unname(ct$statistic))
  put(f, paste0(key, ".p"), ct$p.value)
}
pairs <- list(c("pre", "post"), c("pre", "rating"), c("post", "rating"))
for (p in pairs) correlate(f, paste0("cor.", p[1], ".", p[2]), v[[p[1]]], v[[p[2]]])

# Two-group t-test of the pre score, groups 1 and 2 of column 1 (18 and 12 rows, 16 and 10
# valid); the difference is group 1's mean minus group 2's.
put(f, "ttest.group_value1", 1)
put(f, "ttest.group_value2", 2)
a <- v$pre[v$group == 1 & !is.na(v$pre)]
b <- v$pre[v$group == 2 & !is.na(v$pre)]
for (g in list(list("group1", a), list("group2", b))) {
  put(f, paste0("ttest.pre.", g[[1]], ".n"), length(g[[2]]))
  put(f, paste0("ttest.pre.", g[[1]], ".mean"), mean(g[[2]]))
  put(f, paste0("ttest.pre.", g[[1]], ".sd"), sd(g[[2]]))
  put(f, paste0("ttest.pre.", g[[1]], ".se"), sd(g[[2]]) / sqrt(length(g[[2]])))
}
for (form in c("student", "welch")) {
  tt <- t.test(a, b, var.equal = (form == "student"))
  key <- paste0("ttest.pre.", form)
  put(f, paste0(key, ".t"), unname(tt$statistic))
  put(f, paste0(key, ".df"), unname(tt$parameter))
  put(f, paste0(key, ".p"), tt$p.value)
  put(f, paste0(key, ".diff"), mean(a) - mean(b))
  put(f, paste0(key, ".diff_se"), unname(tt$stderr))
  put(f, paste0(key, ".ci95.low"), tt$conf.int[1])
  put(f, paste0(key, ".ci95.high"), tt$conf.int[2])
}

# Paired t-test of pre against post on the rows where both are valid; the difference is
# pre minus post.
ok <- !is.na(v$pre) & !is.na(v$post)
pt <- t.test(v$pre[ok], v$post[ok], paired = TRUE)
d <- v$pre[ok] - v$post[ok]
put(f, "paired.pre.post.n", sum(ok))
put(f, "paired.pre.post.mean1", mean(v$pre[ok]))
put(f, "paired.pre.post.mean2", mean(v$post[ok]))
put(f, "paired.pre.post.sd1", sd(v$pre[ok]))
put(f, "paired.pre.post.sd2", sd(v$post[ok]))
put(f, "paired.pre.post.r", cor(v$pre[ok], v$post[ok]))
put(f, "paired.pre.post.diff", mean(d))
put(f, "paired.pre.post.diff_sd", sd(d))
put(f, "paired.pre.post.diff_se", unname(pt$stderr))
put(f, "paired.pre.post.t", unname(pt$statistic))
put(f, "paired.pre.post.df", unname(pt$parameter))
put(f, "paired.pre.post.p", pt$p.value)
put(f, "paired.pre.post.ci95.low", pt$conf.int[1])
put(f, "paired.pre.post.ci95.high", pt$conf.int[2])

# Frequencies of the rating, values ascending: count, percent of all rows (missing included),
# valid percent (of the valid rows), cumulative valid percent.
freqOf <- function(f, prefix, x) {
  total <- length(x)
  valid <- x[!is.na(x)]
  tab <- table(valid)
  values <- as.numeric(names(tab))
  counts <- as.vector(tab)
  put(f, paste0(prefix, ".rows"), total)
  put(f, paste0(prefix, ".valid"), length(valid))
  put(f, paste0(prefix, ".missing"), total - length(valid))
  put(f, paste0(prefix, ".values"), length(values))
  cum <- cumsum(counts) / length(valid) * 100
  for (i in seq_along(values)) {
    key <- paste0(prefix, ".row", i)
    put(f, paste0(key, ".value"), values[i])
    put(f, paste0(key, ".count"), counts[i])
    put(f, paste0(key, ".percent"), counts[i] / total * 100)
    put(f, paste0(key, ".valid_percent"), counts[i] / length(valid) * 100)
    put(f, paste0(key, ".cumulative_percent"), cum[i])
  }
}
freqOf(f, "freq.rating", v$rating)
freqOf(f, "freq.pre", v$pre)
writeFixture(f, casePath(area, "scores", "expected"))

# ---- offset: a large constant plus small differences -----------------------------------
# One column, no missing values; the naive sum of squares loses every digit here.
set.seed(7)
offset <- writeData(cbind(100000000 + round(rnorm(40, 0, 0.3), 2)), casePath(area, "offset", "dat"))
f <- newFixture()
put(f, "input.rows", nrow(offset))
put(f, "input.values_per_row", 1)
describe(f, "desc.x", offset[, 1], shift = 100000000, decimals = 2)
writeFixture(f, casePath(area, "offset", "expected"))

# ---- tiny: where figures are undefined ------------------------------------------------
# Column 1 four values with a tie, column 2 two valid values (-9 missing: valid 0..100),
# column 3 constant. Skewness needs 3 values, kurtosis 4, any of them a spread; a correlation
# needs 3 pairs and no constant variable (with 2 pairs r is +-1 and has no test).
tiny <- writeData(cbind(c(1, 2, 4, 4), c(5, -9, 6, -9), c(3, 3, 3, 3)),
                  casePath(area, "tiny", "dat"))
f <- newFixture()
put(f, "input.rows", nrow(tiny))
put(f, "input.values_per_row", 3)
put(f, "input.missing.b.low", 0)
put(f, "input.missing.b.high", 100)
tv <- list(a = tiny[, 1], b = markMissing(tiny[, 2], 0, 100), c = tiny[, 3])
for (name in names(tv)) describe(f, paste0("desc.", name), tv[[name]])
correlate(f, "cor.a.b", tv$a, tv$b)
correlate(f, "cor.a.c", tv$a, tv$c)
correlate(f, "cor.b.c", tv$b, tv$c)
writeFixture(f, casePath(area, "tiny", "expected"))
