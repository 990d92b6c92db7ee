# cmake -DCERT=<certificate.pem> -DKEY=<key.pem> -P sign.cmake <program.exe>
# Signs a Windows program in place: an Authenticode signature with a SHA-256 digest.
# The program comes last, as makensis's !finalize and !uninstfinalize name it.
cmake_minimum_required(VERSION 3.25)
math(EXPR last "${CMAKE_ARGC} - 1")
set(program "${CMAKE_ARGV${last}}")
find_program(OSSLSIGNCODE osslsigncode REQUIRED)
execute_process(
    COMMAND ${OSSLSIGNCODE} sign -certs ${CERT} -key ${KEY} -h sha256
        -n Zinpod -i https://sorvelan.com/zinpod/ -in ${program} -out ${program}.signed
    OUTPUT_QUIET
    COMMAND_ERROR_IS_FATAL ANY)
file(RENAME ${program}.signed ${program})
