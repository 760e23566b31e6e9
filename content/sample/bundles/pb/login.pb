
­
login.protologin"X
LoginRequest
account (	Raccount
token (	Rtoken
channel (Rchannel"=

LoginReply
result (Rresult
user_id (RuserId