# The loop of loop.txt in Python, for a process-to-process comparison: a
# counter, the evaluation written as text with two decimals as the script
# line "n*2+1 =" is rewritten, and the conditional jump back.
n = 0
while True:
    n = n + 1
    line = "n*2+1 = " + format(n * 2 + 1, ".2f")
    if not n < 100000:
        break
print(line)
