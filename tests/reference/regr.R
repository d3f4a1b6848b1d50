# Hierarchical regression: for each step R, R squared, adjusted R squared, the standard error
# of estimate, the R squared change with its F test, the analysis of variance of the model so
# far and the coefficients; means, SDs and correlations of the variables used. Run from the
# repository root: Rscript tests/reference/regr.R
source("tests/reference/fixture.R")
area <- "regr"

names7 <- c("score", "age", "hours", "motiv", "combo", "sleep", "note")
low <- c(score = 0, age = 5, hours = 0, motiv = 1, combo = 0, sleep = 0, note = 1)
high <- c(score = 100, age = 90, hours = 40, motiv = 7, combo = 500, sleep = 24, note = 5)

# 48 rows; combo = age + 2 hours exactly, so that the earlier variables determine it. Missing
# codes: score -1, age 0, hours 99, combo -5, sleep 99; rows with any of these are left out
# (listwise over the variables named by the steps). The column note is never used: its
# missing codes (9) leave every row in.
set.seed(1999)
n <- 48
age <- sample(18:65, n, replace = TRUE)
hours <- round(runif(n, 0, 20), 1)
motiv <- sample(1:7, n, replace = TRUE)
sleep <- round(rnorm(n, 7, 1), 1)
combo <- age + 2 * hours
score <- round(20 + 0.3 * age + 1.5 * hours + 2 * motiv - 1.2 * sleep + rnorm(n, 0, 6), 1)
note <- sample(1:5, n, replace = TRUE)
score[c(4, 30)] <- -1
age[c(9)] <- 0
hours[c(17, 30)] <- 99
combo[c(9, 17, 30)] <- -5  # where age or hours is missing
combo[c(41)] <- -5  # age and hours valid, combo still missing
sleep[c(23)] <- 99
note[c(2, 12, 25)] <- 9
raw <- cbind(score, age, hours, motiv, combo, sleep, note)

column <- setNames(seq_along(names7), names7)

regressionCase <- function(name, steps, title) {
  m <- writeData(raw, casePath(area, name, "dat"))
  statements <- c("ANALYSIS REGRESSION", "VARIABLES 7",
                  paste("NAMES", paste(names7, collapse = " ")), "DEPENDENT score",
                  sapply(steps, function(s) paste("STEP", paste(s, collapse = " "))))
  for (v in names7) statements <- c(statements, paste("MISSING", v, low[v], high[v]))
  statements <- c(statements, paste0("DATA ", name, ".dat"))
  writeControl(casePath(area, name, "ctl"), paste0(toupper(name), ".OUT"), title, statements)

  d <- as.data.frame(m)
  names(d) <- names7
  for (v in names7) d[[v]] <- markMissing(d[[v]], low[v], high[v])
  used <- c("score", unlist(steps))
  ok <- complete.cases(d[, used])
  du <- d[ok, used]

  f <- newFixture()
  put(f, "rows.read", nrow(d))
  put(f, "rows.used", sum(ok))
  put(f, "rows.missing", sum(!ok))
  # Means, SDs (n - 1) and correlations of the variables used, on the rows used.
  for (v in used) {
    put(f, paste0("mean.", v), mean(du[[v]]))
    put(f, paste0("sd.", v), sd(du[[v]]))
  }
  cm <- cor(du)
  for (a in used) for (b in used) put(f, paste0("cor.", a, ".", b), cm[a, b])

  previous <- lm(score ~ 1, data = du)
  inModel <- character()
  sdY <- sd(du$score)
  for (k in seq_along(steps)) {
    p <- paste0("step", k, ".")
    inModel <- c(inModel, steps[[k]])
    fit <- lm(reformulate(inModel, "score"), data = du)
    cf <- coef(fit)
    # lm leaves out (coefficient NA) a variable whose part not explained by the earlier
    # columns is below its tolerance; it stays out in the later steps.
    leftOut <- names(cf)[is.na(cf)]
    entered <- setdiff(steps[[k]], leftOut)
    put(f, paste0(p, "entered.count"), length(entered))
    put(f, paste0(p, "leftout.count"), length(intersect(steps[[k]], leftOut)))
    for (v in intersect(steps[[k]], leftOut)) put(f, paste0(p, "leftout.", v), 1)

    s <- summary(fit)
    rss <- sum(residuals(fit)^2)
    tss <- sum((du$score - mean(du$score))^2)
    dfReg <- fit$rank - 1
    dfRes <- fit$df.residual
    put(f, paste0(p, "r"), sqrt(s$r.squared))
    put(f, paste0(p, "r2"), s$r.squared)
    put(f, paste0(p, "adjr2"), s$adj.r.squared)
    put(f, paste0(p, "se_estimate"), s$sigma)
    r2prev <- if (k == 1) 0 else summary(previous)$r.squared
    put(f, paste0(p, "r2change"), s$r.squared - r2prev)
    # F change: ((RSS before - RSS now) / df1) / (RSS now / df2), df1 = the variables that
    # came in (left-out ones not counted), df2 = the residual df of this step; undefined when
    # nothing came in.
    df1 <- fit$rank - previous$rank
    if (df1 > 0) {
      a <- anova(previous, fit)
      put(f, paste0(p, "fchange"), a$F[2])
      put(f, paste0(p, "fchange.df1"), a$Df[2])
      put(f, paste0(p, "fchange.df2"), a$Res.Df[2])
      put(f, paste0(p, "fchange.p"), a$`Pr(>F)`[2])
    } else {
      put(f, paste0(p, "fchange"), NA)
      put(f, paste0(p, "fchange.df1"), 0)
      put(f, paste0(p, "fchange.df2"), dfRes)
      put(f, paste0(p, "fchange.p"), NA)
    }
    # The analysis of variance of the model so far: regression against the mean.
    fReg <- ((tss - rss) / dfReg) / (rss / dfRes)
    put(f, paste0(p, "anova.regression.ss"), tss - rss)
    put(f, paste0(p, "anova.regression.df"), dfReg)
    put(f, paste0(p, "anova.regression.ms"), (tss - rss) / dfReg)
    put(f, paste0(p, "anova.regression.f"), fReg)
    put(f, paste0(p, "anova.regression.p"), pf(fReg, dfReg, dfRes, lower.tail = FALSE))
    put(f, paste0(p, "anova.residual.ss"), rss)
    put(f, paste0(p, "anova.residual.df"), dfRes)
    put(f, paste0(p, "anova.residual.ms"), rss / dfRes)
    put(f, paste0(p, "anova.total.ss"), tss)
    put(f, paste0(p, "anova.total.df"), nrow(du) - 1)
    # Coefficients: B, SE, beta = B sd(x) / sd(score), t = B / SE, two-sided p on the
    # residual df; NA for a variable left out; the constant has no beta.
    tab <- s$coefficients
    for (v in inModel) {
      key <- paste0(p, "coef.", v, ".")
      if (v %in% leftOut) {
        for (w in c("b", "se", "beta", "t", "p")) put(f, paste0(key, w), NA)
        next
      }
      put(f, paste0(key, "b"), tab[v, 1])
      put(f, paste0(key, "se"), tab[v, 2])
      put(f, paste0(key, "beta"), tab[v, 1] * sd(du[[v]]) / sdY)
      put(f, paste0(key, "t"), tab[v, 3])
      put(f, paste0(key, "p"), tab[v, 4])
    }
    put(f, paste0(p, "coef.constant.b"), tab["(Intercept)", 1])
    put(f, paste0(p, "coef.constant.se"), tab["(Intercept)", 2])
    put(f, paste0(p, "coef.constant.beta"), NA)
    put(f, paste0(p, "coef.constant.t"), tab["(Intercept)", 3])
    put(f, paste0(p, "coef.constant.p"), tab["(Intercept)", 4])
    previous <- fit
  }
  writeFixture(f, casePath(area, name, "expected"))
}

# Three steps; combo in step 3 is age + 2 hours, left out; sleep comes in with it.
regressionCase("hier3", list("age", c("hours", "motiv"), c("combo", "sleep")),
               c("Test score on age, then practice and motivation, then sleep",
                 "The combined index of step 3 is age plus twice the hours"))

# A step whose only variable is collinear: R squared change 0, no F change; the next step
# goes on.
regressionCase("emptystep", list(c("age", "hours"), "combo", c("motiv", "sleep")),
               c("Test score on age and practice, then the combined index alone,",
                 "then motivation and sleep"))
